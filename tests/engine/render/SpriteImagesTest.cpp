/*
 * Builds the sprite atlas with 64 pixel cells and inspects its pixels directly. Each sprite's UV
 * rectangle is turned back into pixel coordinates, then its cell is scanned for enough solid
 * coverage and a clear border. The glow and the white texel get checks of their own.
 */
#include "engine/render/SpriteImages.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SpriteImages, EverySpriteIsPaintedInsideItsOwnCell) {
    SpriteAtlasImage atlas = BuildSpriteAtlas(64);
    ASSERT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width * atlas.height * 4));
    // Pixels are stored row by row with four bytes each, and alpha is the fourth. Widening y first
    // keeps the index arithmetic in size_t.
    auto alpha = [&](int x, int y) { return atlas.rgba[(static_cast<std::size_t>(y) * atlas.width + x) * 4 + 3]; };
    for (std::size_t s = 0; s < atlas.sprites.size(); ++s) {
        const UvRect& uv = atlas.sprites[s];
        int x0 = static_cast<int>(uv.u0 * atlas.width), y0 = static_cast<int>(uv.v0 * atlas.height);
        int x1 = static_cast<int>(uv.u1 * atlas.width), y1 = static_cast<int>(uv.v1 * atlas.height);
        EXPECT_EQ(x1 - x0, 64);
        EXPECT_EQ(y1 - y0, 64);
        int opaque = 0, edge = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                if (alpha(x, y) > 250) ++opaque;
                // The border rows and columns stay clear, so sprites never bleed together.
                if ((x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1) && alpha(x, y) > 8) ++edge;
            }
        // Other sprites must have more than 204 nearly opaque pixels, a twentieth of the cell. The
        // soft glow is exempt from that, but not from the border check.
        if (static_cast<SpriteId>(s) != SpriteId::Glow) {
            EXPECT_GT(opaque, 64 * 64 / 20) << "sprite " << s;
        }
        EXPECT_EQ(edge, 0) << "sprite " << s;
    }
    // The glow is brightest at its centre.
    const UvRect& glow = atlas.sprites[static_cast<std::size_t>(SpriteId::Glow)];
    int cx = static_cast<int>((glow.u0 + glow.u1) * 0.5f * atlas.width), cy = static_cast<int>((glow.v0 + glow.v1) * 0.5f * atlas.height);
    EXPECT_GT(alpha(cx, cy), 200);
    // From the centre at 32, moving 20 pixels right reaches column 52, still inside the glow's own
    // cell.
    EXPECT_LT(alpha(cx + 20, cy), alpha(cx, cy));
    // The white texel for plain shapes is opaque white.
    int wx = static_cast<int>(atlas.whiteUv.x * atlas.width), wy = static_cast<int>(atlas.whiteUv.y * atlas.height);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(atlas.rgba[(static_cast<std::size_t>(wy) * atlas.width + wx) * 4 + k], 255);
}
