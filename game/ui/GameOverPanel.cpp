/*
 * Runs the results panel from opening to payout. Open fills the texts and drops the top area, then
 * the league table plays if it is active, and PopIn grows the elements and turns input on. A
 * button press turns input off, settles the amount in _resultEarnedAmount and calls Exit, which
 * pays it and reports completion. OnClosed puts scales and positions back so that the next Open
 * can animate from the start. The choice between the two layouts is wired once, at the first
 * opening.
 */
#include "game/ui/GameOverPanel.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "foundation/CoroutineController.h"
#include "game/data/PlayerData.h"
#include "game/ui/KiloFormatter.h"
#include "game/ui/LeaderboardTableElement.h"
#include "game/ui/MovingCoinAnimator.h"
#include "navigation/Nav.h"

namespace chef {

using namespace engine;

namespace {

// These overloads accept a missing or destroyed element and then do nothing, so callers need not
// check optional references.
void SetActive(const Ref<RectTransform>& rect, bool on) {
    if (RectTransform* r = rect.Get()) r->GetGameObject().SetActive(on);
}
void SetActive(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->GetGameObject().SetActive(on);
}
void SetActive(Button* button, bool on) {
    if (button) button->GetGameObject().SetActive(on);
}

}  // namespace

GameOverPanel::GameOverPanel() : GameOverPanel(Settings{}) {}

GameOverPanel::GameOverPanel(Settings settings) : _settings(std::move(settings)) {}

GameOverPanel* GameOverPanel::Find() {
    tavlo::PanelManager* panels = tavlo::Nav::Panel();
    // The definitions are checked first, so the view is requested only for a registered panel. A
    // view of another type ends up as null through the cast.
    if (!panels || !panels->Definitions().count(tavlo::GameContentTypes::GameOverPanel)) return nullptr;
    return dynamic_cast<GameOverPanel*>(panels->GetPanelView(tavlo::GameContentTypes::GameOverPanel));
}

void GameOverPanel::Open(std::shared_ptr<tavlo::PanelParams> params) {
    auto gameOver = std::dynamic_pointer_cast<GameOverPanelParams>(params);
    if (!gameOver) {
        _log.Debug("Panel params required for opening the GameOverPanel.");
        return;
    }
    // An amount of -1 asks for a random reward: 100 to 199 times 10, so 1000 to 1990 in steps of
    // 10. It is written into the shared params, so the caller sees the drawn amount and reopening
    // with the same params does not draw again.
    if (gameOver->EarnedCoin == -1)
        gameOver->EarnedCoin = Random::Range(kDrawnRewardMin, kDrawnRewardMax + 1) * 10;
    _params = gameOver;
    // The set-up subscribes to clicks and appends to the list of shrunk elements. Running it at
    // every opening would make one press act several times. _params is already stored because
    // UpdatePanel reads it.
    if (_isFirstOpen) {
        _isFirstOpen = false;
        OneTimeSetUp();
    }
    UpdatePanel();
    tavlo::PanelView::Open(std::move(params));
}

// Elements in this list start at scale 0, are grown to 1 by PopIn and are shrunk again by
// OnClosed.
void GameOverPanel::AddShrinked(RectTransform* element) {
    if (!element) return;
    element->GetTransform().SetLocalScale(0.0f);
    _shrinkedElements.emplace_back(element);
}

void GameOverPanel::OneTimeSetUp() {
    const bool ads = _settings.adsAvailable;
    AdGroup& withAd = _settings.uiGroupWithAd;
    NonAdGroup& noAd = _settings.uiGroupWithNoAd;
    const Ref<GameOverPanel> self(this);

    _claimButton = ads ? withAd.ClaimButton : noAd.ClaimButton;
    if (Button* claim = _claimButton.Get()) {
        // The route is fixed at set-up: with advertisements a press asks for a video, otherwise it
        // pays at once. Changing adsAvailable later would not rewire it.
        claim->OnClick.Subscribe([self, ads] {
            GameOverPanel* panel = self.Get();
            if (!panel) return;
            if (ads)
                panel->RequestRewardedVideo();
            else
                panel->OnClaimButtonClicked();
        });
        AddShrinked(&EnsureRectTransform(claim->GetGameObject()));
    }

    if (Button* reject = _settings.rejectButton) {
        reject->GetGameObject().SetActive(ads);
        if (ads) {
            reject->OnClick.Subscribe([self] {
                if (GameOverPanel* panel = self.Get()) panel->OnRejectButtonClicked();
            });
            // The reject button stays out of the shrunk list because it grows later than the rest.
            // OnClosed therefore leaves its scale alone, and without a league table this one
            // growth is enough. With a table, growth starts after the table's animation.
            reject->GetTransform().SetLocalScale(0.0f);
            if (!_settings.isLeaderboardActive) GrowRejectButton();
        }
    }

    if (GameObject* main = withAd.GroupMainObject.Get()) main->SetActive(ads);
    if (GameObject* main = noAd.GroupMainObject.Get()) main->SetActive(!ads);
    if (ads) {
        AddShrinked(withAd.MultiplierArea.Get());
        AddShrinked(withAd.EarnedAmountArea.Get());
    } else {
        AddShrinked(noAd.EarnedAmountArea.Get());
    }

    AddShrinked(_settings.currencyElement);
    _earnedAmountText = ads ? withAd.EarnedAmountText : noAd.EarnedAmountText;

    if (ads)
        for (MultiplierField& field : _settings.multiplierFields)
            if (Text* text = field.FieldText.Get())
                text->SetText("x" + std::to_string(field.MultiplierValue));

    if (Text* message = _settings.levelCompleteMessage)
        AddShrinked(&EnsureRectTransform(message->GetGameObject()));

    // The league table and the emoji exclude each other: showing one hides the other. The emoji
    // joins the shrunk list, while the table does not and so is visible during the drop.
    if (LeaderboardTableElement* table = _settings.leaderboardTableElement;
        table && _settings.isLeaderboardActive) {
        EnsureRectTransform(table->GetGameObject()).SetAnchoredPosition({0, ads ? 165.0f : 50.0f});
        table->GetGameObject().SetActive(true);
        table->Initialize();
        if (RectTransform* emoji = _settings.emojiArea) emoji->GetGameObject().SetActive(false);
    } else {
        if (table) table->GetGameObject().SetActive(false);
        if (RectTransform* emoji = _settings.emojiArea) {
            emoji->SetAnchoredPosition({0, ads ? 150.0f : 50.0f});
            emoji->GetGameObject().SetActive(true);
            AddShrinked(emoji);
        }
    }

    // Coins start from the active layout's own marker, since the other layout's group is hidden.
    if (MovingCoinAnimator* coins = _settings.movingCoin)
        coins->SetInitialTransform(ads ? withAd.InitialCoinTransform.Get() : noAd.InitialCoinTransform.Get());
}

// Input stays off until PopIn finishes, so no button can pay while the panel is still arriving.
void GameOverPanel::UpdatePanel() {
    SetInteraction(false);
    const int earned = _params->EarnedCoin;
    if (Text* text = _earnedAmountText.Get()) text->SetText("+" + std::to_string(earned));
    // This sets the payout to the plain amount before a gauge step or a button can read it.
    SetResultEarnedAmount(earned);

    if (Text* message = _settings.levelCompleteMessage) {
        // The level just played: it is raised only after the panel completes.
        message->SetText(_params->IsSuccess
                             ? "LEVEL " + std::to_string(PlayerData::Instance().PlayerLevel()) +
                                   "\nCOMPLETED!"
                             : std::string("TRY\nAGAIN"));
    }

    // SetInteraction(false) above has stopped the gauge, so this must come after it. The marker
    // then sweeps during the drop although the buttons are still disabled.
    if (_settings.adsAvailable) ToggleGaugeMovement(true);

    LeaderboardTableElement* table =
        _settings.isLeaderboardActive ? _settings.leaderboardTableElement : nullptr;
    if (table)
        table->UpdateLeaderboard();
    else
        ShowEmoji(_params->IsSuccess);

    // Exit hides these elements, so each opening has to show them again.
    SetActive(_settings.uiGroupWithAd.MultiplierArea, true);
    SetActive(_claimButton, true);
    SetActive(_settings.rejectButton, true);

    RectTransform* top = _settings.topArea;
    const Ref<GameOverPanel> self(this);
    // Continues once the top area is in place. With a league table the pop-in waits for its
    // animation; otherwise it starts immediately.
    auto dropped = [self] {
        GameOverPanel* panel = self.Get();
        if (!panel) return;
        LeaderboardTableElement* board =
            panel->_settings.isLeaderboardActive ? panel->_settings.leaderboardTableElement : nullptr;
        if (!board) {
            panel->PopIn();
            return;
        }
        board->PlayUpdateAnimation([self] {
            if (GameOverPanel* p = self.Get()) {
                p->GrowRejectButton();
                p->PopIn();
            }
        });
    };
    // Without a top area there is no drop to wait for, so the next stage is called directly;
    // otherwise the panel would never take input.
    if (!top) {
        dropped();
        return;
    }
    // The drop starts from the current position, which OnClosed sets to 225 for later openings,
    // and ends at 0.
    Tweens::To(
        *top, [top] { return top->AnchoredPosition().y; }, [top](float y) { top->SetAnchoredPositionY(y); },
        0.0f, TopPanelDropTime)
        .SetEase(Ease::InExpo)
        .OnComplete(std::move(dropped));
}

void GameOverPanel::GrowRejectButton() {
    if (Button* reject = _settings.rejectButton)
        DOScale(reject->GetTransform(), 1.0f, kRejectGrowTime).SetDelay(kRejectDelay);
}

void GameOverPanel::ShowEmoji(bool success) {
    GameObject* rays = _settings.emojiBackground;
    if (rays) rays->SetActive(success);
    if (Image* emoji = _settings.emojiImage)
        emoji->SetSprite(success ? _settings.victoryEmoji : _settings.defeatEmoji);
    // Only a win spins the rays. The previous endless spin is killed first, so reopening does not
    // leave two tweens on one transform.
    if (!success || !rays) return;
    _emojiBackgroundTweener.Kill();
    Transform& t = rays->GetTransform();
    t.SetLocalEulerAngles({0, 0, 0});
    // FastBeyond360 makes a full turn possible; by the shortest way, 360 degrees would equal 0 and
    // nothing would move. Each restart is seamless for the same reason.
    _emojiBackgroundTweener = DOLocalRotate(t, {0, 0, 360}, kEmojiSpinTime, RotateMode::FastBeyond360)
                                  .SetEase(Ease::Linear)
                                  .SetLoops(-1, LoopType::Restart);
}

// Any running sweep is killed first, so switching on twice leaves one tween. Switching on puts the
// marker back at its start, while switching off leaves it where it stopped. Without an end marker
// it stays at the start.
void GameOverPanel::ToggleGaugeMovement(bool on) {
    _gaugeTween.Kill();
    RectTransform* gauge = _settings.uiGroupWithAd.MultiplierGauge.Get();
    if (!on || !gauge) return;
    RectTransform* from = _settings.uiGroupWithAd.MultiplierGaugeStartPos.Get();
    RectTransform* to = _settings.uiGroupWithAd.MultiplierGaugeEndPos.Get();
    if (from) gauge->SetAnchoredPosition(from->AnchoredPosition());
    if (!to) return;
    const Ref<GameOverPanel> self(this);
    _gaugeTween =
        Tweens::To(
            *gauge, [gauge] { return gauge->AnchoredPosition(); },
            [gauge](Vector2 p) { gauge->SetAnchoredPosition(p); }, to->AnchoredPosition(), kGaugeTime)
            .SetEase(Ease::Linear)
            .SetSnapping(true)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(UpdateType::Unscaled)
            .OnUpdate([self] {
                if (GameOverPanel* panel = self.Get()) panel->UpdateGaugeMultiplier();
            });
}

// Relies on the fields being ordered left to right. With edges at 100, 200 and 300 and multipliers
// 2, 3 and 5, x 150 gives 3, x 100 also gives 3 because the edge must lie strictly to the right,
// and x 350 falls through to the last value, 5. Without fields the amount is unchanged.
int GameOverPanel::MultiplierAt(float worldX) const {
    const auto& fields = _settings.multiplierFields;
    if (fields.empty()) return 1;
    for (const MultiplierField& field : fields) {
        const RectTransform* rect = field.Field.Get();
        if (rect && rect->GetTransform().Position().x > worldX) return field.MultiplierValue;
    }
    return fields.back().MultiplierValue;
}

void GameOverPanel::UpdateGaugeMultiplier() {
    RectTransform* gauge = _settings.uiGroupWithAd.MultiplierGauge.Get();
    if (!gauge || !_params) return;
    // Each step multiplies the original earned coins, not the previous result, so the amount does
    // not build up: 1200 at multiplier 3 is 3600, and at 2 it is 2400.
    SetResultEarnedAmount(MultiplierAt(gauge->GetTransform().Position().x) * _params->EarnedCoin);
}

void GameOverPanel::SetResultEarnedAmount(int value) {
    _resultEarnedAmount = value;
    if (Text* text = _settings.multipliedAmountText) text->SetText(KiloFormatter::KiloFormat(value));
}

// Counts a text from one value to another; it only changes what is displayed and leaves the payout
// alone. Without a text the completion callback runs at once, so a caller waiting on it is not
// held up.
void GameOverPanel::PlayScoreAnimation(int startValue, int endValue, Text* textToUpdate, std::string prefix,
                                       std::function<void()> onScoreAnimationCompleted) {
    _scoreTween.Kill();
    _scoreValue = startValue;
    if (!textToUpdate) {
        if (onScoreAnimationCompleted) onScoreAnimationCompleted();
        return;
    }
    auto tween = Tweens::To(
                     *textToUpdate, [this] { return _scoreValue; },
                     [this, textToUpdate, prefix](int v) {
                         _scoreValue = v;
                         textToUpdate->SetText(prefix + KiloFormatter::KiloFormat(v));
                     },
                     endValue, kScoreTime)
                     .SetEase(Ease::OutCubic)
                     .SetUpdate(UpdateType::Unscaled);
    if (onScoreAnimationCompleted) tween.OnComplete(std::move(onScoreAnimationCompleted));
    _scoreTween = tween;
}

void GameOverPanel::OnClaimButtonClicked() {
    // Input goes off before anything else, so a second press cannot pay again. The count to zero
    // and the coin flight then run side by side.
    SetInteraction(false);
    PlayScoreAnimation(ResultEarnedAmount(), 0, _earnedAmountText.Get(), "", {});
    Exit();
}

void GameOverPanel::OnRejectButtonClicked() {
    // This also stops the gauge, whose next step would otherwise overwrite the plain amount set
    // below. With 1200 earned and the gauge at 3, the text showed 3600 but 1200 is paid.
    SetInteraction(false);
    // The multiplier is dropped: the plain amount is paid.
    SetResultEarnedAmount(_params ? _params->EarnedCoin : 0);
    PlayScoreAnimation(ResultEarnedAmount(), 0, _earnedAmountText.Get(), "", {});
    Exit();
}

void GameOverPanel::RequestRewardedVideo() {
    // Without an advertisement service the claim button changes nothing; the reject
    // button, grown in two seconds after the panel settles, always pays.
    if (!RewardedVideoService || !_interactionOn) return;
    // Stopping the gauge keeps the multiplied amount fixed until the answer arrives, and the
    // cleared flag turns down a second request.
    SetInteraction(false);
    RewardedVideoService([self = Ref<GameOverPanel>(this)](bool watched) {
        if (GameOverPanel* panel = self.Get()) panel->OnAdResulted(watched);
    });
}

void GameOverPanel::OnAdResulted(bool isRewardedWatched) {
    if (!RewardedVideoService) return;
    if (!isRewardedWatched) {
        // No video, no payout: the player gets both buttons back and the gauge sweeps again from
        // its start.
        SetInteraction(true);
        return;
    }
    // The multiplied amount the gauge showed when the video was asked for.
    PlayScoreAnimation(ResultEarnedAmount(), 0, _earnedAmountText.Get(), "", {});
    Exit();
}

void GameOverPanel::Exit() {
    SetActive(_settings.uiGroupWithAd.MultiplierArea, false);
    SetActive(_claimButton, false);
    SetActive(_settings.rejectButton, false);
    // The amount and the params are copied for the callbacks, which run later and do not touch the
    // panel. The payout thus goes through even if the panel is destroyed or reopened while coins
    // fly.
    const int amount = ResultEarnedAmount();
    std::shared_ptr<GameOverPanelParams> params = _params;
    auto onFirst = [amount] {
        PlayerData& data = PlayerData::Instance();
        // The balance is read when the first coin arrives, so coins gained or spent during the
        // flight are kept.
        data.SetCurrencyAmount(data.CurrencyAmount() + amount);
    };
    auto onLast = [params] {
        tavlo::CoroutineController::DoAfterGivenTime(
            kCompletionDelay,
            [params] {
                if (params && params->OnCompleted) params->OnCompleted();
            },
            {}, false, false);
    };
    if (MovingCoinAnimator* coins = _settings.movingCoin) {
        coins->Move(std::move(onFirst), std::move(onLast));
    } else {
        // Without flying coins the payout happens immediately, still before the completion report,
        // which keeps its one-second delay.
        onFirst();
        onLast();
    }
}

void GameOverPanel::PopIn() {
    const Ref<GameOverPanel> self(this);
    for (auto& ref : _shrinkedElements) {
        RectTransform* element = ref.Get();
        if (!element) continue;
        // All elements share one duration, and the first to finish already turns input on. With
        // advertisements each call also restarts the gauge.
        DOScale(element->GetTransform(), 1.0f, ShrinkElementsExpansionTime)
            .SetEase(Ease::OutExpo)
            .OnComplete([self] {
                if (GameOverPanel* panel = self.Get()) panel->SetInteraction(true);
            });
    }
    // With nothing to grow, no completion would ever arrive to turn input on.
    if (_shrinkedElements.empty()) SetInteraction(true);
}

// Keeps the flag, the gauge and both buttons in step. With advertisements the gauge moves exactly
// while input is on, apart from the drop, where UpdatePanel starts it separately.
void GameOverPanel::SetInteraction(bool on) {
    _interactionOn = on;
    if (_settings.adsAvailable) ToggleGaugeMovement(on);
    if (Button* claim = _claimButton.Get()) claim->SetInteractable(on);
    if (Button* reject = _settings.rejectButton) reject->SetInteractable(on);
}

// Presses the real button, so its click subscribers run as for a tap. With advertisements the
// reject button can still be at scale 0 after input is on, so a caller may get false at first and
// has to try again.
bool GameOverPanel::Collect() {
    if (!_interactionOn) return false;
    Button* button = _settings.adsAvailable ? _settings.rejectButton : _claimButton.Get();
    // A button still shrunk away (the reject button grows in late) cannot be tapped.
    if (!button || !button->IsInteractable() || button->GetTransform().LocalScale().x < 0.5f) return false;
    button->Press();
    return true;
}

void GameOverPanel::Close() {
    // Calls ContentBase directly and so passes over PanelView's own closing step; OnClosed does
    // the same.
    tavlo::ContentBase::Close();
}

void GameOverPanel::OnClosed() {
    tavlo::ContentBase::OnClosed();
    if (_settings.isLeaderboardActive)
        if (LeaderboardTableElement* table = _settings.leaderboardTableElement) table->Reset();
    // The next PopIn grows from the current scale, so without this the elements would stand at
    // full size during the drop.
    for (auto& ref : _shrinkedElements)
        if (RectTransform* element = ref.Get()) element->GetTransform().SetLocalScale(0.0f);
    if (RectTransform* top = _settings.topArea) top->SetAnchoredPosition({0, kTopAreaHiddenY});
    // Nothing sweeps or spins behind a hidden panel.
    _interactionOn = false;
    // Both tweens loop without end, so they have to be killed explicitly. The next opening starts
    // them again as needed.
    _gaugeTween.Kill();
    _emojiBackgroundTweener.Kill();
}

}  // namespace chef
