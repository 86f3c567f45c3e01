/*
 * Moves this object to the mouse on each update and shows one image of a list in place of the
 * system cursor. OnEnable, Update and OnDisable share ShowSystemCursor, and _enabled decides
 * whether a newly picked index is shown at once or only remembered.
 */
#include "game/combat/FakeCursor.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace chef {

using namespace engine;

FakeCursor::FakeCursor(std::vector<Image*> cursors, int current) : currentCursor(current) {
    for (Image* image : cursors) _cursors.emplace_back(image);
}

void FakeCursor::ShowSystemCursor(bool visible) {
    // Recorded even when no platform hook is set, so SystemCursorVisible() still answers.
    _systemCursorVisible = visible;
    if (SetSystemCursorVisible) SetSystemCursorVisible(visible);
}

// An index outside the list, such as -1, hides every image that still exists.
void FakeCursor::ShowOnly(int index) {
    for (int i = 0; i < static_cast<int>(_cursors.size()); ++i)
        if (Image* image = _cursors[static_cast<std::size_t>(i)].Get()) image->GetGameObject().SetActive(i == index);
}

void FakeCursor::OnEnable() {
    ShowSystemCursor(false);
    _enabled = true;
    // With no images the index rests at 0, and Update's count checks skip K and L.
    if (currentCursor < 0 || currentCursor >= static_cast<int>(_cursors.size())) currentCursor = 0;
    ShowOnly(currentCursor);
}

void FakeCursor::Update() {
    const Vector2 mouse = Input::MousePosition();
    // UI world positions are screen pixels from the bottom-left, as the mouse is.
    GetTransform().SetPosition(Vector3{mouse.x, mouse.y, 0});
    const int count = static_cast<int>(_cursors.size());
    if (count > 0 && Input::GetKeyDown(KeyCode::K)) {
        // With three images, K at index 0 goes to 2.
        currentCursor = currentCursor == 0 ? count - 1 : currentCursor - 1;
        if (_enabled) ShowOnly(currentCursor);
    }
    if (count > 0 && Input::GetKeyDown(KeyCode::L)) {
        currentCursor = currentCursor == count - 1 ? 0 : currentCursor + 1;
        if (_enabled) ShowOnly(currentCursor);
    }
    if (Input::GetKeyDown(KeyCode::Space)) {
        _enabled = !_enabled;
        ShowSystemCursor(!_enabled);
        ShowOnly(_enabled ? currentCursor : -1);
    }
}

void FakeCursor::OnDisable() {
    ShowSystemCursor(true);
    _enabled = false;
}

}  // namespace chef
