/*
 * Multiplies an element's local scale by the aspect factor while enabled. OnEnable stores the old
 * scale and the object it changed, so OnDisable restores that same object even if Target would now
 * pick another.
 */
#include "game/combat/UIScaleUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"

namespace chef {

using namespace engine;

float UIScaleUtility::Factor(Vector2 screen, Vector2 reference, float clampScale) {
    if (screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    // A 1536 by 2048 screen against 1125 by 2436 gives 0.75 / 0.462, about 1.62.
    const float factor = (screen.x / screen.y) / (reference.x / reference.y);
    // std::clamp needs its lower limit not to exceed the upper one, hence the max.
    return std::clamp(factor, 0.5f, std::max(0.5f, clampScale));
}

Transform* UIScaleUtility::Target() {
    if (!_scaleContent) return &GetTransform();
    if (!_content && GetTransform().ChildCount() > 0) _content.Reset(&GetTransform().GetChild(0)->GetGameObject());
    return _content ? &_content->GetTransform() : nullptr;
}

void UIScaleUtility::OnEnable() {
    Transform* target = Target();
    _scaled.Reset(target ? &target->GetGameObject() : nullptr);
    if (!target) return;
    _initScale = target->LocalScale();
    target->SetLocalScale(_initScale * Factor(Screen::Size(), _referenceResolution, _clampScale));
}

void UIScaleUtility::OnDisable() {
    if (GameObject* scaled = _scaled.Get()) scaled->GetTransform().SetLocalScale(_initScale);
    _scaled.Reset();
}

}  // namespace chef
