/*
 * Records 2D drawing calls into a batch and examines the vertices, indices and commands that
 * result. Reset comes first and supplies the atlas texture, which plain shapes also use, so shapes
 * and atlas images can share a command. Clip and texture changes split the stream, while the shape
 * tests measure vertex positions against the requested geometry plus a half-pixel soft edge.
 */
#include "engine/render/UiBatch.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
constexpr std::uint32_t kAtlas = 7, kGlyphs = 9;
}

TEST(UiBatch, CommandsSplitOnlyWhereTextureOrClipChanges) {
    UiBatch ui;
    ui.Reset(kAtlas, {0.5f, 0.5f});
    ui.FillRect({0, 0, 10, 10}, Color::White());
    ui.FillCircle({50, 50}, 20, Color::Red());
    ui.Image(kAtlas, {0, 0, 16, 16}, {}, Color::White());  // same texture: same command
    ui.Image(kGlyphs, {0, 0, 8, 8}, {}, Color::White());
    // The two clips overlap in x from 50 to 110 and in y from 10 to 80, which gives the 60 by 70
    // rectangle expected below.
    ui.PushClip({10, 10, 100, 100});
    ui.PushClip({50, 0, 100, 80});
    ui.Image(kGlyphs, {0, 0, 8, 8}, {}, Color::White());
    ui.PopClip();
    ui.PopClip();
    // This returns to the first command's texture and clip but must open a new command: merging it
    // into the first would draw it beneath the glyph images.
    ui.FillRect({0, 0, 10, 10}, Color::White());
    EXPECT_EQ(ui.ClipDepth(), 0);

    const auto& c = ui.Commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].texture, kAtlas);
    EXPECT_EQ(c[1].texture, kGlyphs);
    EXPECT_FALSE(c[1].clipped);
    EXPECT_TRUE(c[2].clipped);
    // Nested clips intersect.
    EXPECT_FLOAT_EQ(c[2].clip.x, 50);
    EXPECT_FLOAT_EQ(c[2].clip.y, 10);
    EXPECT_FLOAT_EQ(c[2].clip.width, 60);
    EXPECT_FLOAT_EQ(c[2].clip.height, 70);
    EXPECT_EQ(c[3].texture, kAtlas);
    // The commands tile the index stream in order.
    std::uint32_t next = 0;
    // Each command has to begin where the previous one ended, so no index is skipped or drawn
    // twice.
    for (const auto& cmd : c) {
        EXPECT_EQ(cmd.firstIndex, next);
        next += cmd.indexCount;
    }
    EXPECT_EQ(next, ui.Indices().size());
    for (std::uint32_t i : ui.Indices()) EXPECT_LT(i, ui.Vertices().size());
}

TEST(UiBatch, ArcsCoverTheirFillAndStayInsideTheirRadius) {
    struct Case {
        float fill, inner;
        bool clockwise;
    } cases[] = {{0.25f, 0, true}, {0.25f, 30, true}, {0.75f, 0, false}, {1.0f, 30, true}};
    for (const Case& k : cases) {
        UiBatch ui;
        ui.Reset(kAtlas, {0, 0});
        Vector2 centre{100, 100};
        ui.FillArc(centre, 40, k.inner, 0, k.fill, k.clockwise, Color::White());
        ASSERT_FALSE(ui.Indices().empty());
        float maxAngle = 0;
        for (const UiVertex& v : ui.Vertices()) {
            Vector2 d = v.position - centre;
            float r = glm::length(d);
            // The feather reaches half a pixel beyond the radius, hence 40.5. On a ring it also
            // reaches half a pixel inwards from the inner edge.
            EXPECT_LE(r, 40.5f + 1e-3f);
            if (k.inner > 0) {
                EXPECT_GE(r, k.inner - 0.5f - 1e-3f);
            }
            // A vertex at the centre has no meaningful angle.
            if (r < 1) continue;
            // Angle from "up", measured in the direction of the fill.
            float a = std::atan2(k.clockwise ? d.x : -d.x, -d.y) * math::kRad2Deg;
            // The small tolerance keeps a start vertex with a slightly negative angle near 0
            // instead of wrapping it to almost 360.
            if (a < -1e-3f) a += 360.0f;
            maxAngle = std::max(maxAngle, a);
        }
        // In a full turn the end meets the start, where the angle may read as 0 or 360, so no
        // maximum is checked.
        if (k.fill < 1.0f) {
            EXPECT_NEAR(maxAngle, 360.0f * k.fill, 0.1f);
        }
    }
    // A zero fill, a zero width and a fully transparent colour must each add no geometry.
    UiBatch empty;
    empty.Reset(kAtlas, {0, 0});
    empty.FillArc({0, 0}, 40, 0, 0, 0.0f, true, Color::White());
    empty.FillRoundedRect({0, 0, 0, 10}, 4, Color::White());
    empty.FillRect({0, 0, 10, 10}, Color::Clear());
    EXPECT_TRUE(empty.Vertices().empty());
}

TEST(UiBatch, RoundedRectStaysInsideItsBoundsPlusTheFeather) {
    UiBatch ui;
    ui.Reset(kAtlas, {0, 0});
    Rect r{10, 20, 200, 40};
    // The radius becomes 20, so the arc passes 20 * (√2 - 1), about 8.3, from the corner. With the
    // feather about 7.8 remains, clear of the limit of 5 used below.
    ui.FillRoundedRect(r, 100, Color::White());  // radius clamps to half the height
    for (const UiVertex& v : ui.Vertices()) {
        EXPECT_GE(v.position.x, r.x - 0.5f - 1e-3f);
        EXPECT_LE(v.position.x, r.Right() + 0.5f + 1e-3f);
        EXPECT_GE(v.position.y, r.y - 0.5f - 1e-3f);
        EXPECT_LE(v.position.y, r.Bottom() + 0.5f + 1e-3f);
    }
    // The corner of the bounding box is cut away by the rounding.
    for (const UiVertex& v : ui.Vertices()) EXPECT_GT(glm::distance(v.position, Vector2{r.x, r.y}), 5.0f);
}
