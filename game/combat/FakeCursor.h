#pragma once
// A drawn mouse cursor for recording the game on a desktop: the system cursor is hidden
// and one of several cursor images follows the mouse. K and L pick the previous and
// next image (wrapping), Space swaps between the fake and the system cursor.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace chef {

class FakeCursor : public engine::Component {
public:
    // How the platform shows or hides its own cursor; the program sets it (SDL_ShowCursor).
    static inline std::function<void(bool)> SetSystemCursorVisible;
    static bool SystemCursorVisible() { return _systemCursorVisible; }

    explicit FakeCursor(std::vector<engine::Image*> cursors = {}, int current = 0);

    int CurrentCursor() const { return currentCursor; }
    bool FakeCursorShown() const { return _enabled; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    static void ShowSystemCursor(bool visible);
    void ShowOnly(int index);

    std::vector<engine::Ref<engine::Image>> _cursors;
    int currentCursor = 0;
    bool _enabled = false;
    static inline bool _systemCursorVisible = true;
};

}  // namespace chef
