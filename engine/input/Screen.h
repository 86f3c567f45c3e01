#pragma once
// The screen the UI and the gestures are measured against: its size in pixels and its
// dots per inch. The platform layer keeps it current (window resizes, display changes);
// headless runs and tests set it by hand.
//
// Screen space, as pointer positions use it: pixels, origin at the bottom-left corner,
// +y up. The renderer's 2D layer counts from the top-left instead; the UI's draw list
// does that conversion.

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static Vector2 Size() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    // Sizes below one pixel are raised to one, so nothing divides by zero.
    static void SetSize(int width, int height) {
        _width = width < 1 ? 1 : width;
        _height = height < 1 ? 1 : height;
    }
    static float Dpi() { return _dpi; }
    static void SetDpi(float dotsPerInch) { _dpi = dotsPerInch > 0 ? dotsPerInch : kDefaultDpi; }

    // A desktop monitor's nominal density, used when the display does not say.
    static constexpr float kDefaultDpi = 96.0f;

private:
    static inline int _width = 1920;
    static inline int _height = 1080;
    static inline float _dpi = kDefaultDpi;
};

}  // namespace engine
