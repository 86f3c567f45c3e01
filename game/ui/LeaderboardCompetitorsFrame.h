#pragma once
// The five scrolling rows of the league table, the player's row among them. A climb of
// `a` places: the player's row swells, counts its place down while every other row
// scrolls down by `a` rows (one more when it passes the player's slot), rows leaving the
// bottom re-enter at the top as new competitors `n` places better, and the player's row
// shrinks back. The constants assume five rows at a pitch of 55.5 units.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/LeaderboardCompetitorElement.h"
#include "game/ui/LeaderboardDatabase.h"

namespace chef {

class LeaderboardCompetitorsFrame : public engine::Component {
public:
    static constexpr float CompetitorElementScaleAmount = 1.1f;
    static constexpr float CompetitorElementScaleTime = 0.5f;  // seconds, each way
    static constexpr float CompetitorElementHeight = 47.0f;
    static constexpr float GapBetweenCompetitorElements = 8.5f;
    // Half the cycle height: rows wrap at -138.75 to +138.75.
    static constexpr float BottomToTopTransferringGap = 138.75f;
    static constexpr float OneUnitMovementAmount = 55.5f;  // row pitch: height + gap
    static constexpr float CompetitorElementCountAboveTheFirstPosition = 1;

    struct Parts {
        std::shared_ptr<const LeaderboardDatabase> database;
        std::vector<LeaderboardCompetitorElement*> competitorElements;  // top to bottom
    };

    LeaderboardCompetitorsFrame();
    explicit LeaderboardCompetitorsFrame(Parts parts);

    // Raised when the player's row has shrunk back.
    engine::Event<> OrderingCompleted;

    void ReorderCompetitors(std::function<void()> onSequenceCompleted);
    void UpdateProgress(int playerCurrentPosition, float movementTime, int progressAmount);
    // Lays the rows out around the player's current place P for a climb of `a`.
    void SetCompetitors(int playerCurrentPosition, int progressAmount);
    void Reset();
    // Rows beyond the league's last place show empty.
    void SetLeagueSize(int playerCount);

    float ReorderingTime() const { return _reorderingTime; }
    int ProgressAmount() const { return _progressAmount; }
    int PlayerNewPosition() const { return _playerNewPosition; }
    int PlayerArrayPosition() const { return _playerArrayPosition; }
    LeaderboardCompetitorElement* PlayerElement() const { return _playerElement.Get(); }
    const std::vector<engine::Ref<LeaderboardCompetitorElement>>& Elements() const {
        return _competitorElements;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnSentToTop(LeaderboardCompetitorElement& element);
    void StartRows();
    int RowCount() const { return static_cast<int>(_competitorElements.size()); }

    std::shared_ptr<const LeaderboardDatabase> _database;
    std::vector<engine::Ref<LeaderboardCompetitorElement>> _competitorElements;
    std::vector<engine::EventHandle> _sentToTopHandles;
    engine::Ref<LeaderboardCompetitorElement> _playerElement;
    float _reorderingTime = 0;
    int _progressAmount = 0;
    int _playerNewPosition = 0;
    int _playerArrayPosition = 0;
    engine::Sequence _sequence;
};

}  // namespace chef
