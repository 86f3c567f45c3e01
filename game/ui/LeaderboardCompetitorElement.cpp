/*
 * Scrolls one table row frame by frame and keeps its number, name, flag and visibility in step
 * with Position. StartMoving only records speed, time and wrap bounds; Update then shifts the
 * anchored position, raises SentToTop at each wrap and, once the time is used up, writes the final
 * place. A SentToTop listener can refill the row through SetData while it keeps scrolling. The
 * player's number changes through a tween in UpdatePosition instead. Awake has to run before any
 * scrolling or call to Rect(), since it fetches the rect transform both rely on.
 */
#include "game/ui/LeaderboardCompetitorElement.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace chef {

using namespace engine;

LeaderboardCompetitorElement::LeaderboardCompetitorElement() : LeaderboardCompetitorElement(Parts{}) {}

LeaderboardCompetitorElement::LeaderboardCompetitorElement(const Parts& parts)
    : _playerNameText(parts.playerNameText),
      _playerPositionText(parts.playerPositionText),
      _background(parts.background),
      _outerFrame(parts.outerFrame),
      _countryFlag(parts.countryFlag),
      _outerFrameForFirstPosition(parts.outerFrameForFirstPosition),
      _outerFrameForNonFirstPosition(parts.outerFrameForNonFirstPosition),
      _competitorBackground(parts.competitorBackground),
      _playerBackground(parts.playerBackground) {}

// Records the anchored position that Reset returns to, so the row must already sit in its own slot
// when this runs.
void LeaderboardCompetitorElement::Awake() {
    _selfRectTransform = &EnsureRectTransform(GetGameObject());
    _initialAnchorPosition = _selfRectTransform->AnchoredPosition();
}

void LeaderboardCompetitorElement::SetData(const std::string& competitorName, int competitorPosition,
                                           const Sprite& competitorFlag) {
    // Stored before ShowPlace, which decides from Position whether the row is visible.
    Position = competitorPosition;
    if (Text* name = _playerNameText.Get()) name->SetText(competitorName);
    if (Image* flag = _countryFlag.Get()) flag->SetSprite(competitorFlag);
    WritePosition(competitorPosition);
    ShowPlace();
}

void LeaderboardCompetitorElement::WritePosition(int place) {
    if (Text* text = _playerPositionText.Get()) text->SetText("#" + std::to_string(place));
}

void LeaderboardCompetitorElement::UpdatePosition(int newPosition, float duration) {
    if (!IsPlayer) {
        Position = newPosition;
        return;
    }
    // An earlier count has to stop first, or two tweens would both write Position and the text.
    _countTween.Kill();
    Text* text = _playerPositionText.Get();
    if (!text) {
        Position = newPosition;
        return;
    }
    // The count starts from the current Position and writes each value to both the field and the
    // text, so the two agree while it runs.
    _countTween = Tweens::To(
                      *text, [this] { return Position; },
                      [this](int v) {
                          Position = v;
                          WritePosition(v);
                      },
                      newPosition, duration)
                      .SetEase(Ease::Linear);
}

void LeaderboardCompetitorElement::StartMoving(float moveAmount, float duration,
                                               float lowerBoundYAxisPosition, float upperBoundYAxisPosition) {
    _lowerBoundYAxisPosition = lowerBoundYAxisPosition;
    _upperBoundYAxisPosition = upperBoundYAxisPosition;
    // A zero duration ends the scroll on the next frame without moving.
    _targetedMoveTime = duration > 0 ? duration : 0;
    // For example, 222 units in 2 seconds give 111 units per second. The test also keeps a zero
    // duration out of the division.
    _moveSpeed = duration > 0 ? moveAmount / duration : 0;
    _totalMoveTime = 0;
    _isMoving = true;
}

void LeaderboardCompetitorElement::Update() {
    if (!_isMoving) return;
    if (_totalMoveTime < _targetedMoveTime) {
        float delta = Time::DeltaTime();
        // The last step is cut short so the row travels exactly its amount.
        if (_totalMoveTime + delta > _targetedMoveTime) delta = _targetedMoveTime - _totalMoveTime;
        _totalMoveTime += delta;
        Vector2 p = _selfRectTransform->AnchoredPosition();
        p.x = 0;
        p.y -= delta * _moveSpeed;
        _selfRectTransform->SetAnchoredPosition(p);
        if (p.y <= _lowerBoundYAxisPosition) {
            // The overshoot is carried over, so the spacing to the other rows survives the wrap:
            // with bounds of -138.75 and 138.75, a row at -140 re-enters at 137.5.
            p.y = _upperBoundYAxisPosition - (_lowerBoundYAxisPosition - p.y);
            // Written back before the event is raised, so that a listener finds the row already at
            // the top.
            _selfRectTransform->SetAnchoredPosition(p);
            SentToTop.Raise(*this);
        }
        return;
    }
    // Reached one Update after the last step, because the branch above returns even when it has
    // just used up the time.
    _isMoving = false;
    SetElementMask(true);
    // A row pushed past the player without wrapping took a new place; show it.
    WritePosition(Position);
    ShowPlace();
}

void LeaderboardCompetitorElement::SetElementMask(bool isOpen) {
    _maskOpen = isOpen;
    // A canvas of its own escapes the frame's mask and is drawn above the panel.
    Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    if (!canvas) canvas = GetGameObject().AddComponent<Canvas>();
    if (!isOpen) {
        Canvas* root = nullptr;
        if (Transform* parent = GetTransform().Parent())
            if (Canvas* above = parent->GetGameObject().GetComponentInParent<Canvas>())
                root = &above->RootCanvas();
        // One above the root canvas, or 1 when no parent canvas is found.
        canvas->SetSortingOrder((root ? root->SortingOrder() : 0) + 1);
    }
    canvas->SetOverrideSorting(!isOpen);
}

void LeaderboardCompetitorElement::SetIsPlayer(bool isPlayer) {
    SetElementMask(!isPlayer);
    IsPlayer = isPlayer;
    if (Image* background = _background.Get())
        background->SetColor(isPlayer ? _playerBackground : _competitorBackground);
    // Has to follow the change of IsPlayer, as the player's row shows whatever its place.
    ShowPlace();
}

// Reads IsPlayer, so the row's role must be set before this call; a row that is not the player's
// has its frame hidden.
void LeaderboardCompetitorElement::SetOuterFrame(bool isFirstPosition) {
    Image* frame = _outerFrame.Get();
    if (!frame) return;
    frame->GetGameObject().SetActive(IsPlayer);
    if (IsPlayer)
        frame->SetSprite(isFirstPosition ? _outerFrameForFirstPosition : _outerFrameForNonFirstPosition);
}

// Stops the count, the tweens on the transform and the scroll before restoring scale and position,
// so that none of them moves the row afterwards. Position, the texts and the player role stay as
// they are. The rect transform is null if Awake has not run yet.
void LeaderboardCompetitorElement::Reset() {
    _countTween.Kill();
    Tweens::Kill(&GetTransform());
    _isMoving = false;
    GetTransform().SetLocalScale(1.0f);
    SetElementMask(true);
    if (_selfRectTransform) _selfRectTransform->SetAnchoredPosition(_initialAnchorPosition);
}

void LeaderboardCompetitorElement::SetPlaceRange(int maxPlace) {
    _maxPlace = maxPlace;
    ShowPlace();
}

bool LeaderboardCompetitorElement::IsShowingPlace() const {
    // With a last place of 5, places 1 to 5 show while 0 and 6 are empty; with _maxPlace 0, place
    // 6 shows too.
    return IsPlayer || (Position >= 1 && (_maxPlace <= 0 || Position <= _maxPlace));
}

void LeaderboardCompetitorElement::ShowPlace() {
    // Rows above place 1 or below the league's last place are left empty.
    CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<CanvasGroup>();
    // Only the alpha changes, so an empty row goes on scrolling and wrapping with the others.
    group->SetAlpha(IsShowingPlace() ? 1.0f : 0.0f);
}

std::string LeaderboardCompetitorElement::PositionText() const {
    const Text* text = _playerPositionText.Get();
    return text ? text->GetText() : std::string();
}

std::string LeaderboardCompetitorElement::NameText() const {
    const Text* text = _playerNameText.Get();
    return text ? text->GetText() : std::string();
}

}  // namespace chef
