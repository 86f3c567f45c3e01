#pragma once
// One row of the league table: flag, name and "#" + place. During a climb the rows
// scroll down; a row that leaves the bottom re-enters at the top (SentToTop) so that the
// frame can give it a new, better-ranked competitor. The player's row stays put, swells
// and counts its place down, drawn unclipped above the others while it is big.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace chef {

class LeaderboardCompetitorElement : public engine::Component {
public:
    struct Parts {
        engine::Text* playerNameText = nullptr;
        engine::Text* playerPositionText = nullptr;
        engine::Image* background = nullptr;
        engine::Image* outerFrame = nullptr;
        engine::Image* countryFlag = nullptr;
        engine::Sprite outerFrameForFirstPosition;
        engine::Sprite outerFrameForNonFirstPosition;
        engine::Color competitorBackground = engine::Color::White();
        engine::Color playerBackground = engine::Color::White();
    };

    LeaderboardCompetitorElement();
    explicit LeaderboardCompetitorElement(const Parts& parts);

    engine::Event<LeaderboardCompetitorElement&> SentToTop;

    // The place shown (or about to be shown) in the row.
    int Position = 0;
    bool IsPlayer = false;

    void SetData(const std::string& competitorName, int competitorPosition,
                 const engine::Sprite& competitorFlag);
    // The player's row counts its number to newPosition over `duration` seconds; any
    // other row only takes the new place.
    void UpdatePosition(int newPosition, float duration);
    // Scrolls down by moveAmount over `duration` seconds of game time, wrapping from
    // lowerBound to upperBound.
    void StartMoving(float moveAmount, float duration, float lowerBoundYAxisPosition,
                     float upperBoundYAxisPosition);
    // Open: clipped by the frame's mask like every row. Closed: drawn on its own, above.
    void SetElementMask(bool isOpen);
    void SetIsPlayer(bool isPlayer);
    void SetOuterFrame(bool isFirstPosition);
    // Back to the anchored position it had when created, at rest.
    void Reset();

    // Places outside 1 .. maxPlace (0: no upper limit) are drawn as empty rows; the
    // player's row always shows.
    void SetPlaceRange(int maxPlace);
    bool IsShowingPlace() const;
    bool IsMoving() const { return _isMoving; }
    bool IsMaskOpen() const { return _maskOpen; }
    std::string PositionText() const;
    std::string NameText() const;
    engine::RectTransform& Rect() { return *_selfRectTransform; }

    void Awake() override;
    void Update() override;

private:
    void ShowPlace();
    void WritePosition(int place);

    engine::Ref<engine::Text> _playerNameText, _playerPositionText;
    engine::Ref<engine::Image> _background, _outerFrame, _countryFlag;
    engine::Sprite _outerFrameForFirstPosition, _outerFrameForNonFirstPosition;
    engine::Color _competitorBackground, _playerBackground;
    engine::RectTransform* _selfRectTransform = nullptr;
    engine::Vector2 _initialAnchorPosition{0, 0};
    bool _isMoving = false;
    float _lowerBoundYAxisPosition = 0;
    float _upperBoundYAxisPosition = 0;
    float _moveSpeed = 0;
    float _targetedMoveTime = 0;
    float _totalMoveTime = 0;
    bool _maskOpen = true;
    int _maxPlace = 0;
    engine::Tween _countTween;
};

}  // namespace chef
