#pragma once
// The results panel shown after every run. It drops its top area in, shows the
// completed level or a try-again message, the coins earned, and either a spinning
// victory or defeat emoji or the league table, then pops its elements in. The player
// collects the coins with a button: they fly to the coin bar, are added to the player's
// coins when the first one arrives, and one second after the last one the panel calls
// the opening's OnCompleted (the run cycle then moves on to the next level).
//
// Two layouts, chosen by editor data. Without advertisements one claim button pays the
// earned amount. With advertisements a gauge slides over a row of multiplier fields and
// shows the multiplied amount; the claim button asks for a rewarded video and a reject
// button, grown in after two seconds, pays the plain amount.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/TavLog.h"
#include "game/ui/GameOverPanelParams.h"
#include "navigation/PanelView.h"

namespace chef {

class MovingCoinAnimator;
class LeaderboardTableElement;

class GameOverPanel : public tavlo::PanelView {
public:
    static constexpr float TopPanelDropTime = 0.35f;            // seconds
    static constexpr float ShrinkElementsExpansionTime = 0.2f;  // seconds
    static constexpr float kTopAreaHiddenY = 225.0f;            // anchored y before the drop
    static constexpr float kRejectDelay = 2.0f;                 // seconds before the reject button grows
    static constexpr float kRejectGrowTime = 0.25f;             // seconds
    static constexpr float kGaugeTime = 0.6f;                   // seconds of real time per sweep
    static constexpr float kScoreTime = 1.0f;                   // seconds of real time
    static constexpr double kCompletionDelay = 1.0;             // seconds of game time after the last coin
    static constexpr float kEmojiSpinTime = 5.0f;               // seconds per turn
    static constexpr int kDrawnRewardMin = 100;                 // x 10, inclusive
    static constexpr int kDrawnRewardMax = 199;                 // x 10, inclusive

    // A field of the gauge's track. Field's world x is the field's right edge: the
    // gauge shows the first field (left to right) whose edge lies right of it.
    struct MultiplierField {
        engine::Ref<engine::RectTransform> Field;
        engine::Ref<engine::Text> FieldText;
        int MultiplierValue = 1;
    };

    // The layout with advertisements.
    struct AdGroup {
        engine::Ref<engine::RectTransform> MultiplierArea;
        engine::Ref<engine::RectTransform> EarnedAmountArea;
        engine::Ref<engine::GameObject> GroupMainObject;
        engine::Ref<engine::Text> EarnedAmountText;
        engine::Ref<engine::Button> ClaimButton;
        engine::Ref<engine::RectTransform> MultiplierGauge;  // the sliding marker
        engine::Ref<engine::RectTransform> MultiplierGaugeStartPos;
        engine::Ref<engine::RectTransform> MultiplierGaugeEndPos;
        engine::Ref<engine::RectTransform> InitialCoinTransform;  // where flying coins start
    };

    // The layout without advertisements.
    struct NonAdGroup {
        engine::Ref<engine::RectTransform> EarnedAmountArea;
        engine::Ref<engine::GameObject> GroupMainObject;
        engine::Ref<engine::Button> ClaimButton;
        engine::Ref<engine::Text> EarnedAmountText;
        engine::Ref<engine::RectTransform> InitialCoinTransform;
    };

    // The editor's references, filled by the prefab builder.
    struct Settings {
        engine::Sprite victoryEmoji;
        engine::Sprite defeatEmoji;
        std::vector<MultiplierField> multiplierFields;  // left to right
        engine::RectTransform* topArea = nullptr;
        engine::RectTransform* currencyElement = nullptr;
        engine::RectTransform* emojiArea = nullptr;
        engine::Text* levelCompleteMessage = nullptr;
        engine::GameObject* emojiBackground = nullptr;
        engine::Image* emojiImage = nullptr;
        MovingCoinAnimator* movingCoin = nullptr;
        engine::Button* rejectButton = nullptr;
        engine::Text* multipliedAmountText = nullptr;
        AdGroup uiGroupWithAd;
        NonAdGroup uiGroupWithNoAd;
        LeaderboardTableElement* leaderboardTableElement = nullptr;
        bool isLeaderboardActive = false;
        bool adsAvailable = false;
    };

    // A rewarded-video service: asked to show one, it answers once whether the video was
    // watched to the end. None is installed in this game.
    using RewardedVideoRequest = std::function<void(std::function<void(bool isRewardedWatched)>)>;
    static inline RewardedVideoRequest RewardedVideoService;

    GameOverPanel();
    explicit GameOverPanel(Settings settings);

    // The panel registered for "GameOverPanel" with the panel manager, or null.
    static GameOverPanel* Find();

    using tavlo::PanelView::Open;
    void Open(std::shared_ptr<tavlo::PanelParams> params) override;
    void Close() override;
    void OnClosed() override;

    void OnClaimButtonClicked();
    void OnRejectButtonClicked();
    void RequestRewardedVideo();
    void OnAdResulted(bool isRewardedWatched);

    int ResultEarnedAmount() const { return _resultEarnedAmount; }
    // Also writes the amount to the multiplied-amount text.
    void SetResultEarnedAmount(int value);

    // The multiplier of the gauge at world x.
    int MultiplierAt(float worldX) const;
    // Re-reads the gauge (what each step of its sweep does).
    void UpdateGaugeMultiplier();

    // The buttons take input (the elements have popped in and no collection runs).
    bool IsInteractive() const { return _interactionOn; }
    // Taps the button that pays the reward as a player would (the claim button, or with
    // advertisements the reject button); false when the panel does not take input.
    bool Collect();

    const std::shared_ptr<GameOverPanelParams>& CurrentParams() const { return _params; }
    const Settings& Parts() const { return _settings; }
    engine::Button* ClaimButton() const { return _claimButton.Get(); }
    engine::Text* EarnedAmountText() const { return _earnedAmountText.Get(); }
    const std::vector<engine::Ref<engine::RectTransform>>& ShrinkedElements() const {
        return _shrinkedElements;
    }

private:
    void OneTimeSetUp();
    void UpdatePanel();
    void ShowEmoji(bool success);
    void ToggleGaugeMovement(bool on);
    void PlayScoreAnimation(int startValue, int endValue, engine::Text* textToUpdate, std::string prefix,
                            std::function<void()> onScoreAnimationCompleted);
    void Exit();
    void PopIn();
    void SetInteraction(bool on);
    void AddShrinked(engine::RectTransform* element);
    void GrowRejectButton();

    Settings _settings;
    tavlo::TavLog _log{"GameOverPanel", tavlo::DebugLevels::Debug};
    std::vector<engine::Ref<engine::RectTransform>> _shrinkedElements;
    std::shared_ptr<GameOverPanelParams> _params;
    engine::Ref<engine::Text> _earnedAmountText;
    engine::Ref<engine::Button> _claimButton;
    engine::Tween _emojiBackgroundTweener;
    engine::Tween _gaugeTween;
    engine::Tween _scoreTween;
    int _scoreValue = 0;
    bool _isFirstOpen = true;
    bool _interactionOn = false;
    int _resultEarnedAmount = 0;
};

}  // namespace chef
