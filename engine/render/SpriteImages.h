#pragma once
// The procedural sprite set, painted by code into one RGBA atlas image at start
// (GL-free; the renderer uploads it). Shapes are signed-distance functions, so edges are
// anti-aliased at any cell size.

#include "engine/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top row
};

struct SpriteAtlasImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, not premultiplied
    std::array<UvRect, static_cast<std::size_t>(SpriteId::Count)> sprites{};
    Vector2 whiteUv{0, 0};  // the centre of an opaque white block, for untextured shapes
};

// cellSize is the pixel size of one sprite (a power of two keeps mipmaps clean).
SpriteAtlasImage BuildSpriteAtlas(int cellSize = 128);

}  // namespace engine
