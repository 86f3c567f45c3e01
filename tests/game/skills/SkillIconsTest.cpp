// Icons drawn by code: every glyph paints a visible, distinct picture on a clear
// background, and sprites carry the uploaded texture once there is one.
#include <gtest/gtest.h>

#include "game/skills/SkillIcons.h"

namespace chef {
namespace {

// Paints each glyph in memory and compares it with the pictures before it, then takes one icon
// through the texture store: cleared, looked up, uploaded, looked up again. The painting test
// needs no stored state, as Paint hands back its own image. The sprite test works on the static
// store of SkillIcons, so it clears it first to start without textures and again at the end to
// leave none to a later test.
TEST(SkillIcons, EveryGlyphPaintsADistinctPictureOnAClearBackground) {
    std::vector<IconImage> images;
    for (int g = 0; g < static_cast<int>(IconGlyph::Count); ++g) {
        const auto glyph = static_cast<IconGlyph>(g);
        SCOPED_TRACE(std::string(ToString(glyph)));
        EXPECT_EQ(IconGlyphFromString(ToString(glyph)), glyph);
        IconImage image = SkillIcons::Paint({glyph, engine::Color::FromHex(0xE63946), engine::Color::FromHex(0xFFD166)}, 64);
        ASSERT_EQ(image.Width, 64);
        ASSERT_EQ(image.Rgba.size(), 64u * 64u * 4u);
        EXPECT_EQ(image.At(0, 0).a, 0.0f) << "corners stay clear";
        EXPECT_EQ(image.At(63, 63).a, 0.0f);
        int opaque = 0, coloured = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                engine::Color c = image.At(x, y);
                if (c.a > 0.9f) ++opaque;
                // Both paint colours are strong in red (0xE6 of 0xFF is about 0.90, and 0xFF is
                // 1.0), so one threshold on red catches either.
                if (c.a > 0.9f && c.r > 0.5f) ++coloured;  // the glyph's own colours, not just outline
            }
        // Integer division makes the bounds 409 and 136 of 4096 pixels, so a glyph needs at least
        // 410 opaque and 137 coloured ones.
        EXPECT_GT(opaque, 64 * 64 / 10) << "readable at a glance";
        EXPECT_GT(coloured, 64 * 64 / 30);
        for (std::size_t other = 0; other < images.size(); ++other)
            EXPECT_NE(images[other].Rgba, image.Rgba) << "same picture as " << ToString(static_cast<IconGlyph>(other));
        images.push_back(std::move(image));
    }
}

TEST(SkillIcons, SpritesUseTheUploadedTextureOrATintedShape) {
    SkillIcons::Clear();
    const SkillIcon heart{IconGlyph::Regeneration, engine::Color::FromHex(0xE63946), engine::Color::White()};
    engine::Sprite before = SkillIcons::SpriteFor(heart);
    EXPECT_EQ(before.texture, 0u);
    EXPECT_EQ(before.shape, engine::UiSprite::Heart);
    EXPECT_EQ(before.tint, heart.Color);

    int made = 0;
    // The list names the same icon twice. The first call returns 41, a second one would return 42,
    // so both the count and the texture id below show a repeated upload.
    SkillIcons::Upload({heart, heart}, [&](int w, int h, const std::uint8_t* rgba) {
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 32);
        EXPECT_NE(rgba, nullptr);
        return static_cast<std::uint32_t>(40 + ++made);
    }, 32);
    EXPECT_EQ(made, 1) << "an icon is uploaded once";
    engine::Sprite after = SkillIcons::SpriteFor(heart);
    EXPECT_EQ(after.texture, 41u);
    EXPECT_EQ(after.tint, engine::Color::White());
    // Same colours but another glyph: still no texture, so an upload for the heart doesn't serve
    // other icons that share its colours.
    EXPECT_EQ(SkillIcons::SpriteFor({IconGlyph::Clock, heart.Color, heart.Accent}).texture, 0u);
    SkillIcons::Clear();
}

}  // namespace
}  // namespace chef
