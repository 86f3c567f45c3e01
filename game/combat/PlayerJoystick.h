#pragma once
// The hero's steering: two axes from -1 to 1, read once per fixed step. It reads, in this
// order, an override (the built-in player, tests), the on-screen floating joystick, and
// else the keyboard and game controller. Its object is the hero's joystick canvas: hiding
// it (the run has ended) zeroes the axes and hides the on-screen joystick with it.
//
// The on-screen joystick is one persistent canvas per World (a UI canvas cannot ride on
// the moving hero): made the first time a hero's joystick is enabled while the UI runs,
// unless the program has bound a widget of its own.
//
// Pressing the joystick resumes play after the skill choice has set the time scale to 0;
// with the keyboard fallback, starting to move counts as that press.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace chef {

class PlayerJoystick : public engine::Component {
public:
    // The floating joystick widget, bound once by the program: its axes, and the canvas
    // object shown while a hero's joystick is active.
    static void BindWidget(std::function<engine::Vector2()> axes, engine::GameObject* canvas = nullptr);
    static void UnbindWidget();
    static bool HasWidget() { return static_cast<bool>(_widgetAxes); }
    static constexpr int kSortingOrder = 5;  // over the in-game panel, under the popups

    float Horizontal() const { return Axes().x; }
    float Vertical() const { return Axes().y; }
    // (horizontal, vertical); zero while the joystick canvas is hidden.
    engine::Vector2 Axes() const;

    // Steers instead of the player until cleared (length limited to 1).
    void SetOverride(std::optional<engine::Vector2> axes);
    const std::optional<engine::Vector2>& Override() const { return _override; }
    // The press that resumes play: the time scale becomes 1.
    void Press();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void EnsureOnScreenJoystick();

    std::optional<engine::Vector2> _override;
    bool _keyboardHeld = false;

    static inline std::function<engine::Vector2()> _widgetAxes;
    static inline engine::Ref<engine::GameObject> _widgetCanvas;
    // The widget is the one made here (and may be made again in a new World).
    static inline bool _ownWidget = false;
};

}  // namespace chef
