#pragma once
// The navigation's few touches of the UI widgets and the tween engine, kept in one
// place: canvas order, close-button wiring, image alpha and the views' scale tweens.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace tavlo::navui {

// Sorting order of the canvas on `object`; 0 without a canvas.
int CanvasSortingOrder(const engine::GameObject& object);

// A weak reference to a button (null for null).
engine::Ref<engine::Button> ButtonRef(engine::Button* button);
// The button's own scene object.
engine::GameObject& ButtonObject(engine::Button& button);
// Click listeners; the id removes the one added.
std::uint64_t AddClickListener(engine::Button& button, std::function<void()> listener);
void RemoveClickListener(engine::Button& button, std::uint64_t id);

float ImageAlpha(const engine::Image& image);
// Keeps red, green and blue.
void SetImageAlpha(engine::Image& image, float alpha);

enum class ScaleEase { OutBack, InBack };
enum class TweenTime { Scaled, Unscaled };
// Tweens the owner's local scale to `to` on all axes; onComplete runs at the end. The
// tween dies with the owner's object, without calling onComplete.
void TweenScale(engine::Component& owner, float to, float seconds, ScaleEase ease, TweenTime time,
                std::function<void()> onComplete);

}  // namespace tavlo::navui
