/*
 * Moves the player up through the leagues, using a league index and a place kept in the player
 * data. UpdateLeaderboard reads both, draws a random climb and hands the place from before the
 * climb to the frame. PlayUpdateAnimation then stores the place after the climb and starts the
 * rows moving, so it needs an UpdateLeaderboard before it. The frame's OrderingCompleted event
 * comes back through one subscription, held in _orderingHandle, and is passed on as
 * ProgressUpdateCompleted. Reset and OnDestroy cut that subscription.
 */
#include "game/ui/LeaderboardTableElement.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerStats.h"

namespace chef {

using namespace engine;

namespace {
// An empty reference is skipped, so an indicator works with some or none of its images set.
void Show(const Ref<Image>& image, bool on) {
    if (Image* i = image.Get()) i->GetGameObject().SetActive(on);
}
}  // namespace

LeaderboardLeagueIndicatorElement::LeaderboardLeagueIndicatorElement()
    : LeaderboardLeagueIndicatorElement(Parts{}) {}

LeaderboardLeagueIndicatorElement::LeaderboardLeagueIndicatorElement(const Parts& parts,
                                                                     std::string leagueName)
    : LeagueName(std::move(leagueName)),
      _background(parts.background),
      _outerFrame(parts.outerFrame),
      _disabledCupImage(parts.disabledCupImage),
      _enabledCupImage(parts.enabledCupImage) {}

void LeaderboardLeagueIndicatorElement::SetState(LeagueIndicatorState state) {
    _state = state;
    // Everything is hidden first, so each case below names only what it shows. A cup going from
    // Current to Passed loses its background and frame this way.
    Show(_background, false);
    Show(_disabledCupImage, false);
    Show(_enabledCupImage, false);
    Show(_outerFrame, false);
    switch (state) {
        case LeagueIndicatorState::Passed:
            Show(_enabledCupImage, true);
            break;
        case LeagueIndicatorState::Current:
            Show(_background, true);
            Show(_enabledCupImage, true);
            Show(_outerFrame, true);
            break;
        case LeagueIndicatorState::Locked:
            Show(_disabledCupImage, true);
            break;
    }
}

LeaderboardTableElement::LeaderboardTableElement() : LeaderboardTableElement(Parts{}) {}

LeaderboardTableElement::LeaderboardTableElement(Parts parts)
    : _competitorsFrame(parts.competitorsFrame),
      _leagueIndicatorText(parts.leagueIndicatorText),
      _leagueData(std::move(parts.leagueData)) {
    // A null cup still takes its slot, so slot i keeps standing for league i; SetIndicators skips
    // the empty ones.
    for (LeaderboardLeagueIndicatorElement* cup : parts.leagueIndicatorElements)
        _leagueIndicatorElements.emplace_back(cup);
    // The table needs one league to show; editor data is checked for it at load.
    if (_leagueData.empty()) _leagueData.push_back(chef::LeagueData{.LeagueName = "BRONZE"});
}

float LeaderboardTableElement::ReorderTimeFor(int places) {
    // The time grows linearly over 19 steps: 1 place takes 0.5 s, 10 places 0.5 + 1.5 * 9 / 19 =
    // about 1.21 s, 20 places 2 s. A climb of 0 counts as 1 and a climb of 30 as 20.
    const int clamped = std::clamp(places, 1, kMaxTimedClimb);
    return PlayerElementMoveMinTime + (PlayerElementMoveMaxTime - PlayerElementMoveMinTime) *
                                          static_cast<float>(clamped - 1) /
                                          static_cast<float>(kMaxTimedClimb - 1);
}

void LeaderboardTableElement::Initialize() {
    // Only the league index is looked up; when it is there, the stored place is left alone too.
    // The lookup goes to PlayerData while PlayerStats is not yet initialized.
    const bool known = PlayerStats::IsInitialized()
                           ? PlayerStats::HasStat(StatKeys::LeaderboardLeagueTypeIndex)
                           : PlayerData::Stats().ContainsKey(StatKeys::LeaderboardLeagueTypeIndex);
    if (known) return;
    PlayerData& data = PlayerData::Instance();
    data.SetLeaderboardLeagueIndex(0);
    // A league's size is also its last place, so a new player starts at the bottom of the first
    // league.
    data.SetLeaderboardPosition(_leagueData.front().PlayerCount);
}

bool LeaderboardTableElement::IsStoredTableCompleted() const {
    const PlayerData& data = PlayerData::Instance();
    // Uses >= because the stored index may lie past the list: with 3 leagues, a stored 5 gives 6
    // >= 3. IsCompleted can use == since UpdateLeaderboard has already limited its index.
    return data.LeaderboardLeagueIndex() + 1 >= static_cast<int>(_leagueData.size()) &&
           data.LeaderboardPosition() == 1;
}

bool LeaderboardTableElement::IsCompleted() const {
    return _currentLeagueDataIndex + 1 == static_cast<int>(_leagueData.size()) && _playerCurrentPosition == 1;
}

void LeaderboardTableElement::UpdateLeaderboard() {
    PlayerData& data = PlayerData::Instance();
    const int last = static_cast<int>(_leagueData.size()) - 1;
    int place = data.LeaderboardPosition();
    // A stored index past the leagues of this build counts as the last league.
    _currentLeagueDataIndex = std::min(data.LeaderboardLeagueIndex(), last);
    if (place == 1 && !IsStoredTableCompleted()) {
        // At the top of a league: enter the next one at its bottom. The index is stored
        // now, the place once the climb is known.
        _currentLeagueDataIndex = std::min(_currentLeagueDataIndex + 1, last);
        data.SetLeaderboardLeagueIndex(_currentLeagueDataIndex);
        place = _leagueData[static_cast<std::size_t>(_currentLeagueDataIndex)].PlayerCount;
    }
    _currentLeagueDataIndex = std::max(_currentLeagueDataIndex, 0);
    _currentLeagueData = _leagueData[static_cast<std::size_t>(_currentLeagueDataIndex)];
    _playerCurrentPosition = place;
    SetIndicators();

    // The upper bound of Range is exclusive, hence the + 1: amounts 2 to 4 call Range(2, 5). The
    // cut below keeps the result on the table: at place 5 a draw of 9 becomes 4, which ends on
    // place 1, and at place 1 the climb becomes 0.
    int climb = Random::Range(_currentLeagueData.MINProgressAmount, _currentLeagueData.MAXProgressAmount + 1);
    // The climb never passes place 1.
    if (place - climb < 2) climb = place - 1;
    _progressAmount = climb;
    if (LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get()) {
        frame->SetLeagueSize(_currentLeagueData.PlayerCount);
        // The frame gets the place before the climb, since the rows have yet to move.
        frame->UpdateProgress(place, ReorderTimeFor(climb), climb);
    }
}

void LeaderboardTableElement::SetIndicators() {
    // Cups are matched to leagues by position. With league index 1 and three cups, they become
    // Passed, Current and Locked.
    for (std::size_t i = 0; i < _leagueIndicatorElements.size(); ++i) {
        LeaderboardLeagueIndicatorElement* cup = _leagueIndicatorElements[i].Get();
        if (!cup) continue;
        const int index = static_cast<int>(i);
        if (index < _currentLeagueDataIndex) {
            cup->SetState(LeagueIndicatorState::Passed);
        } else if (index == _currentLeagueDataIndex) {
            cup->SetState(LeagueIndicatorState::Current);
        } else {
            cup->SetState(LeagueIndicatorState::Locked);
        }
    }
    if (Text* text = _leagueIndicatorText.Get()) text->SetText(_currentLeagueData.LeagueName + " LEAGUE");
}

void LeaderboardTableElement::PlayUpdateAnimation(std::function<void()> onUpdateAnimationComplete) {
    // Judged on this update's place: entering the last league still climbs through it.
    if (IsCompleted()) {
        // No climb is left, so nothing is stored and no rows move, but the caller still gets its
        // callback and can go on.
        if (onUpdateAnimationComplete) onUpdateAnimationComplete();
        return;
    }
    // Stored before the rows move, so closing the panel halfway does not lose the climb. From
    // place 40 with a climb of 6 this stores 34; a second call stores 34 again, because neither
    // member changes here.
    PlayerData::Instance().SetLeaderboardPosition(_playerCurrentPosition - _progressAmount);
    LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get();
    if (!frame) {
        ProgressUpdateCompleted.Raise();
        if (onUpdateAnimationComplete) onUpdateAnimationComplete();
        return;
    }
    // Drops the subscription of an earlier call, so one reorder does not raise
    // ProgressUpdateCompleted twice.
    frame->OrderingCompleted.Unsubscribe(_orderingHandle);
    _orderingHandle =
        frame->OrderingCompleted.Subscribe([this, frameRef = Ref<LeaderboardCompetitorsFrame>(frame)] {
            // The subscription serves one reorder and removes itself before passing the event on.
            if (LeaderboardCompetitorsFrame* f = frameRef.Get())
                f->OrderingCompleted.Unsubscribe(_orderingHandle);
            ProgressUpdateCompleted.Raise();
        });
    // Comes after the subscription, so even a completion raised during this call is heard.
    frame->ReorderCompetitors(std::move(onUpdateAnimationComplete));
}

void LeaderboardTableElement::Reset() {
    if (LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get()) {
        // Unsubscribed before the frame resets, so nothing it raises while resetting counts as a
        // finished update.
        frame->OrderingCompleted.Unsubscribe(_orderingHandle);
        frame->Reset();
    }
}

// The subscribed lambda holds a plain `this`, so it must be gone from the frame before this
// element is.
void LeaderboardTableElement::OnDestroy() {
    if (LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get())
        frame->OrderingCompleted.Unsubscribe(_orderingHandle);
}

}  // namespace chef
