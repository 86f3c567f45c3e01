#pragma once
// The league table of the results panel: the league's cups and name, and the rows of
// the competitors frame with the player in the middle. After every run the player climbs
// a random number of places; reaching place 1 moves him, at the next update, to the
// bottom of the next league. Called by the panel: Initialize on its first opening,
// UpdateLeaderboard on every opening, PlayUpdateAnimation once its top area has dropped
// in, Reset when it closes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/LeaderboardCompetitorsFrame.h"
#include "game/ui/LeagueData.h"

namespace chef {

// One league's cup.
class LeaderboardLeagueIndicatorElement : public engine::Component {
public:
    struct Parts {
        engine::Image* background = nullptr;
        engine::Image* outerFrame = nullptr;
        engine::Image* disabledCupImage = nullptr;
        engine::Image* enabledCupImage = nullptr;
    };

    LeaderboardLeagueIndicatorElement();
    explicit LeaderboardLeagueIndicatorElement(const Parts& parts, std::string leagueName = {});

    std::string LeagueName;

    void SetState(LeagueIndicatorState state);
    LeagueIndicatorState State() const { return _state; }

private:
    engine::Ref<engine::Image> _background, _outerFrame, _disabledCupImage, _enabledCupImage;
    LeagueIndicatorState _state = LeagueIndicatorState::Locked;
};

class LeaderboardTableElement : public engine::Component {
public:
    static constexpr float PlayerElementMoveMinTime = 0.5f;  // seconds, for a climb of 1 place
    static constexpr float PlayerElementMoveMaxTime = 2.0f;  // seconds, for 20 places and more
    static constexpr int kMaxTimedClimb = 20;

    struct Parts {
        LeaderboardCompetitorsFrame* competitorsFrame = nullptr;
        std::vector<LeaderboardLeagueIndicatorElement*> leagueIndicatorElements;  // league order
        engine::Text* leagueIndicatorText = nullptr;
        std::vector<chef::LeagueData> leagueData;  // ascending; at least one
    };

    LeaderboardTableElement();
    explicit LeaderboardTableElement(Parts parts);

    // Raised when the rows have finished reordering.
    engine::Event<> ProgressUpdateCompleted;

    const std::vector<chef::LeagueData>& LeagueData() const { return _leagueData; }

    void Initialize();
    void UpdateLeaderboard();
    void PlayUpdateAnimation(std::function<void()> onUpdateAnimationComplete);
    void Reset();

    // Seconds of the rows' scroll for a climb of `places`.
    static float ReorderTimeFor(int places);

    // The state of the last update.
    int PlayerCurrentPosition() const { return _playerCurrentPosition; }
    int ProgressAmount() const { return _progressAmount; }
    int CurrentLeagueDataIndex() const { return _currentLeagueDataIndex; }
    const chef::LeagueData& CurrentLeagueData() const { return _currentLeagueData; }
    // The last league reached and its first place held, as of the last update.
    bool IsCompleted() const;
    LeaderboardCompetitorsFrame* CompetitorsFrame() const { return _competitorsFrame.Get(); }

    void OnDestroy() override;

private:
    // The same rule on the stored values (before an update has read them).
    bool IsStoredTableCompleted() const;
    void SetIndicators();

    engine::Ref<LeaderboardCompetitorsFrame> _competitorsFrame;
    std::vector<engine::Ref<LeaderboardLeagueIndicatorElement>> _leagueIndicatorElements;
    engine::Ref<engine::Text> _leagueIndicatorText;
    std::vector<chef::LeagueData> _leagueData;
    int _playerCurrentPosition = 0;
    int _progressAmount = 0;
    int _currentLeagueDataIndex = 0;
    chef::LeagueData _currentLeagueData;
    engine::EventHandle _orderingHandle;
};

}  // namespace chef
