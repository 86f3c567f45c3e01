/*
 * Lays the rows out around the player's place and plays the climb as one tween sequence.
 * UpdateProgress has to come before ReorderCompetitors, as it stores the time and amount and picks
 * the player's row. The sequence swells that row, lets StartRows begin the count and the scroll
 * together, waits for the same time and shrinks the row again. Meanwhile a row that wraps comes
 * back through OnSentToTop for a new name, flag and place. Slots are indexes into the element
 * list, so changing the sibling order does not disturb them.
 */
#include "game/ui/LeaderboardCompetitorsFrame.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace chef {

using namespace engine;

LeaderboardCompetitorsFrame::LeaderboardCompetitorsFrame() : LeaderboardCompetitorsFrame(Parts{}) {}

LeaderboardCompetitorsFrame::LeaderboardCompetitorsFrame(Parts parts) : _database(std::move(parts.database)) {
    for (LeaderboardCompetitorElement* element : parts.competitorElements)
        _competitorElements.emplace_back(element);
    // With this fallback _database is not null, so the other methods use it without a check.
    if (!_database) _database = std::make_shared<LeaderboardDatabase>();
}

void LeaderboardCompetitorsFrame::Awake() {
    for (auto& ref : _competitorElements) {
        LeaderboardCompetitorElement* element = ref.Get();
        if (!element) continue;
        _sentToTopHandles.push_back(element->SentToTop.Subscribe(
            [self = Ref<LeaderboardCompetitorsFrame>(this)](LeaderboardCompetitorElement& e) {
                if (LeaderboardCompetitorsFrame* frame = self.Get()) frame->OnSentToTop(e);
            }));
    }
}

void LeaderboardCompetitorsFrame::OnDestroy() {
    for (std::size_t i = 0; i < _sentToTopHandles.size() && i < _competitorElements.size(); ++i)
        if (LeaderboardCompetitorElement* element = _competitorElements[i].Get())
            element->SentToTop.Unsubscribe(_sentToTopHandles[i]);
    _sentToTopHandles.clear();
    _sequence.Kill();
}

// The new place counts from the row's stored Position, which StartRows has already corrected: with
// five rows, place 10 at the bottom becomes place 5 at the top.
void LeaderboardCompetitorsFrame::OnSentToTop(LeaderboardCompetitorElement& element) {
    element.SetData(_database->GetName(element.IsPlayer), element.Position - RowCount(),
                    _database->GetFlag(element.IsPlayer));
}

void LeaderboardCompetitorsFrame::UpdateProgress(int playerCurrentPosition, float movementTime,
                                                 int progressAmount) {
    _reorderingTime = movementTime;
    _progressAmount = progressAmount;
    SetCompetitors(playerCurrentPosition, progressAmount);
}

void LeaderboardCompetitorsFrame::SetCompetitors(int playerCurrentPosition, int progressAmount) {
    // The slot follows from the new place, while the rows are numbered around the current one.
    // From place 10 with a climb of 3, the new place is 7 and the slot index 2, so the rows start
    // as 8, 9, 10, 11 and 12.
    _playerNewPosition = playerCurrentPosition - progressAmount;
    // The second row when the new place is 1 or 2, the third otherwise.
    _playerArrayPosition = std::clamp(_playerNewPosition, 2, 3) - 1;
    for (int i = 0; i < RowCount(); ++i) {
        LeaderboardCompetitorElement* row = _competitorElements[static_cast<std::size_t>(i)].Get();
        if (!row) continue;
        const bool isPlayer = i == _playerArrayPosition;
        if (isPlayer) {
            // Points the reference at this row; the row's own Reset is not called.
            _playerElement.Reset(row);
            // Drawn above the rows that scroll past it.
            row->GetTransform().SetAsLastSibling();
        }
        row->SetElementMask(!isPlayer);
        row->IsPlayer = isPlayer;
        row->SetIsPlayer(isPlayer);
        // Uses the place after the climb, so the first-place frame is visible from the start. It
        // must follow the lines that set IsPlayer.
        row->SetOuterFrame(_playerNewPosition == 1);
        row->SetData(_database->GetName(isPlayer), playerCurrentPosition + i - _playerArrayPosition,
                     _database->GetFlag(isPlayer));
    }
}

void LeaderboardCompetitorsFrame::SetLeagueSize(int playerCount) {
    for (auto& ref : _competitorElements)
        if (LeaderboardCompetitorElement* row = ref.Get()) row->SetPlaceRange(playerCount);
}

void LeaderboardCompetitorsFrame::ReorderCompetitors(std::function<void()> onSequenceCompleted) {
    _sequence.Kill();
    LeaderboardCompetitorElement* player = _playerElement.Get();
    if (!player) {
        // Without a player's row there is nothing to play, but the caller still gets its callback;
        // OrderingCompleted is not raised.
        if (onSequenceCompleted) onSequenceCompleted();
        return;
    }
    const Ref<LeaderboardCompetitorsFrame> self(this);
    const Ref<LeaderboardCompetitorElement> playerRef(player);
    // The callbacks hold Refs and test them when they run, since the frame or the row may be gone
    // by then. With a reordering time of 2 seconds the whole sequence lasts 3.
    _sequence = Tweens::CreateSequence();
    _sequence.Append(DOScale(player->GetTransform(), CompetitorElementScaleAmount, CompetitorElementScaleTime)
                         .SetEase(Ease::Linear));
    _sequence.AppendCallback([self] {
        if (LeaderboardCompetitorsFrame* frame = self.Get()) frame->StartRows();
    });
    _sequence.AppendInterval(_reorderingTime);
    _sequence.Append(DOScale(player->GetTransform(), 1.0f, CompetitorElementScaleTime).SetEase(Ease::Linear));
    _sequence.AppendCallback([self, playerRef] {
        if (LeaderboardCompetitorsFrame* frame = self.Get()) frame->OrderingCompleted.Raise();
        if (LeaderboardCompetitorElement* row = playerRef.Get()) row->SetElementMask(true);
    });
    _sequence.OnComplete(std::move(onSequenceCompleted));
}

void LeaderboardCompetitorsFrame::StartRows() {
    const int n = RowCount();
    if (LeaderboardCompetitorElement* player = _playerElement.Get())
        player->UpdatePosition(_playerNewPosition, _reorderingTime);
    // Whole cycles of n rows bring a row back to its own slot, so only the remainder decides which
    // rows need the extra step.
    const int passed = n > 0 ? _progressAmount % n : 0;
    for (int g = 0; g < n; ++g) {
        LeaderboardCompetitorElement* row = _competitorElements[static_cast<std::size_t>(g)].Get();
        if (!row || row == _playerElement.Get()) continue;
        // Rows to travel downwards from slot g to the player's slot, going round past the bottom:
        // with five rows and the player at 2, slot 4 gives -2 + 5 = 3.
        int d = _playerArrayPosition - g;
        if (d < 0) d += n;
        // A row that passes the player's slot skips it: one row further, one place worse.
        const int m = d <= passed ? 1 : 0;
        // In a climb of 3 from place 10, the row at slot 1 goes from place 9 to 10, scrolls four
        // rows, wraps to slot 0 and becomes place 5, two above the player's new 7.
        row->Position += m;
        // A cycle of 277.5 units over five rows is 55.5 per place, so a climb of 3 gives 166.5, or
        // 222 with the extra row.
        const float amount =
            static_cast<float>(_progressAmount) * (2 * BottomToTopTransferringGap) / static_cast<float>(n) +
            static_cast<float>(m) * OneUnitMovementAmount;
        row->StartMoving(amount, _reorderingTime, -BottomToTopTransferringGap, BottomToTopTransferringGap);
    }
}

void LeaderboardCompetitorsFrame::Reset() {
    // Killed before the rows are reset, so that a pending step cannot start them scrolling again.
    _sequence.Kill();
    for (auto& ref : _competitorElements)
        if (LeaderboardCompetitorElement* row = ref.Get()) row->Reset();
}

}  // namespace chef
