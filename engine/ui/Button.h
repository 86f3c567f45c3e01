#pragma once
// A clickable element. A click is a press and a release over the button (the release
// may come after sliding off and back); a press released elsewhere does nothing. The
// target graphic takes a colour tint for the normal, highlighted (pointer over or
// keyboard focus), pressed and disabled states, faded in real time so it also works
// while the game is paused. Subclasses may change what pointer events do; they call
// Press() to click.

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time; 0 switches at once
};

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

// Whether keyboard and controller focus can land on the button.
enum class NavigationMode : std::uint8_t { Automatic, None };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler,
               public ISubmitHandler {
public:
    Event<> OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    ColorBlock Colors;
    NavigationMode Navigation = NavigationMode::Automatic;

    // Clicks: raises OnClick when the button is interactable.
    void Press();

    SelectionState CurrentState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool HasFocus() const { return _focused; }
    // Set by the UI's keyboard and controller navigation.
    void SetFocused(bool focused);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Moves the tint towards the colour of the present state.
    void RefreshTint(bool instant);

private:
    Color StateColor() const;

    Ref<Graphic> _target;
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _focused = false;
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeElapsed = 0;
    bool _fading = false;
};

}  // namespace engine
