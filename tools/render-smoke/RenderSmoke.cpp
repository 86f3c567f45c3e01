// Draws every renderer feature in one scene and saves a screenshot:
//   chef-render-smoke [out.png] [renderScale] [msaaSamples]
// Without a display: SDL_VIDEODRIVER=offscreen chef-render-smoke out.png

#include "engine/core/LogSink.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// The rightmost factor applies first: scale, then rotate, then move to p. Scaling therefore
// follows the mesh's own axes, and p is not affected by the other two.
Matrix4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
    return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Matrix4(1.0f), s);
}

// Only submits draws, so it has to run between BeginFrame and EndFrame. The particle systems and
// the trail are advanced by main beforehand.
void DrawScene(Renderer& r, ParticleSystem& sparks, ParticleSystem& droplets, TrailRenderer& trail, float time) {
    // Ground and a ring of posts so perspective and fog read clearly.
    r.DrawMesh(MeshId::Plane, Trs({0, 0, 10}, {1, 0, 0, 0}, {80, 1, 80}), Color::FromHex(0x6FA04E));
    // 24 posts stand 15 degrees apart on a circle of radius 24 around x 0, z 10. For i = 6 the
    // angle is a quarter turn, which puts the post at about x 0, z 34.
    for (int i = 0; i < 24; ++i) {
        float a = static_cast<float>(i) / 24.0f * 6.2831853f;
        Vector3 p{std::cos(a) * 24.0f, 0.75f, 10 + std::sin(a) * 24.0f};
        r.DrawMesh(MeshId::Cylinder, Trs(p, {1, 0, 0, 0}, {0.6f, 0.75f, 0.6f}), Color::FromHex(0xB08050));
    }
    struct Item {
        MeshId mesh;
        unsigned color;
        Vector3 scale;
        Vector3 euler;
        float lift;
    };
    const Item items[] = {
        {MeshId::Sphere, 0xE8483B, {1.2f, 1.2f, 1.2f}, {0, 0, 0}, 0.6f},
        {MeshId::Box, 0xF2A93B, {1, 1, 1}, {0, 30, 0}, 0.5f},
        {MeshId::Cylinder, 0xF5D547, {0.9f, 0.6f, 0.9f}, {0, 0, 0}, 0.6f},
        {MeshId::Cone, 0x6CC04A, {1, 1.3f, 1}, {0, 0, 0}, 0.65f},
        {MeshId::Capsule, 0x3BB7E8, {0.7f, 0.7f, 0.7f}, {0, 0, 0}, 0.7f},
        {MeshId::Torus, 0x8E5BE8, {1.4f, 1.4f, 1.4f}, {-60, 0, 0}, 0.75f},
        {MeshId::Quad, 0xE85BB5, {1.1f, 1.1f, 1}, {0, 0, 0}, 0.65f},
        {MeshId::Disc, 0xFFFFFF, {1.2f, 1, 1.2f}, {-70, 0, 0}, 0.65f},
    };
    int n = static_cast<int>(std::size(items));
    for (int i = 0; i < n; ++i) {
        // Centres the row on x = 0 with a spacing of 1.9. With 8 items the first sits at -3.5 *
        // 1.9 = -6.65 and the last at 6.65.
        float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 1.9f;
        Vector3 pos{x, items[i].lift, 4.0f};
        // The quad and the disc are flat, so they are drawn from both sides and stay visible
        // whichever way their face points.
        r.DrawMesh(items[i].mesh, Trs(pos, math::Euler(items[i].euler), items[i].scale), Color::FromHex(items[i].color),
                   items[i].mesh == MeshId::Quad || items[i].mesh == MeshId::Disc ? MaterialFlags::DoubleSided : MaterialFlags::None);
        r.DrawBlobShadow({x, 0, 4.0f}, 0.7f);
    }
    // A crowd in the back: many instances of a few meshes, the renderer's everyday load.
    for (int i = 0; i < 300; ++i) {
        // Lays the crowd out as 10 rows of 30: the remainder picks the column, the integer
        // division the row. i = 31 is column 1 of row 1, at x = -17.7, z = 13.5.
        float x = static_cast<float>(i % 30) * 1.3f - 19.0f;
        float z = 12.0f + static_cast<float>(i / 30) * 1.5f;
        // Dividing by 6 rather than 7 lets the blend reach both end colours: i % 7 runs from 0 to
        // 6, giving 0 to 1 inclusive.
        Color c = Color::Lerp(Color::FromHex(0xFF7043), Color::FromHex(0xFFCA28), static_cast<float>(i % 7) / 6.0f);
        // Meshes change with each instance, so equal ones are never submitted back to back within
        // the crowd. Shape and colour together repeat only after 21 instances.
        MeshId mesh = i % 3 == 0 ? MeshId::Sphere : i % 3 == 1 ? MeshId::Capsule : MeshId::Box;
        float s = mesh == MeshId::Capsule ? 0.45f : 0.8f;
        r.DrawMesh(mesh, Trs({x, mesh == MeshId::Capsule ? 0.45f : 0.4f, z}, math::Euler(0, static_cast<float>(i) * 37.0f, 0), {s, s, s}), c);
        r.DrawBlobShadow({x, 0, z}, 0.5f, 0.25f);
    }
    // Marker for the right-hand side: +X must appear on the right.
    r.DrawMesh(MeshId::Box, Trs({7.5f, 1.5f, 4}, {1, 0, 0, 0}, {0.3f, 3, 0.3f}), Color::FromHex(0xD32F2F));
    r.DrawTextWorld("+X", {7.5f, 3.6f, 4}, 0.7f, Color::FromHex(0xFFEB3B));
    // The x is that of the first item in the row, the red sphere; the label below uses 0.95, which
    // is (4 - 3.5) * 1.9, the capsule. Both need adjusting if the row's spacing or length changes.
    r.DrawTextWorld("-12", {-1.9f * 3.5f, 2.2f, 4}, 0.6f, Color::FromHex(0xFF5252));
    r.DrawTextWorld("CRIT 48!", {0.95f, 2.4f, 4}, 0.55f, Color::FromHex(0xFFD740));
    // A glowing additive orb and a transparent one.
    r.DrawMesh(MeshId::Sphere, Trs({-3, 2.8f, 7}, {1, 0, 0, 0}, {1.5f, 1.5f, 1.5f}), Color(0.3f, 0.6f, 1.0f, 0.6f),
               MaterialFlags::Additive | MaterialFlags::Unlit);
    r.DrawMesh(MeshId::Sphere, Trs({3, 2.8f, 7}, {1, 0, 0, 0}, {1.5f, 1.5f, 1.5f}), Color(1.0f, 1.0f, 1.0f, 0.35f),
               MaterialFlags::Transparent);
    r.DrawParticles(sparks);
    r.DrawParticles(droplets);
    r.DrawTrail(trail);
    (void)time;
}

// Positions count from the top left with y growing downwards. Items on the right or at the bottom
// are offset from ScreenSize so they follow the window size, and backgrounds are submitted before
// what lies on them.
void DrawUi(Renderer& r, float time) {
    Vector2 screen = r.ScreenSize();
    // Panel with title and bars.
    r.DrawRoundedRect({20, 20, 420, 170}, 18, Color(0.08f, 0.1f, 0.16f, 0.75f));
    r.DrawText2D("Chef Arena - render smoke", 40, 34, 26, Color::White(), TextAlign::TopLeft, FontWeight::Bold);
    // The escapes are UTF-8 bytes for a middle dot and an accented e, testing text beyond ASCII. A
    // hex escape swallows every hex digit that follows, so it matters that a space or an "m" comes
    // next.
    r.DrawText2D("Level 3  \xC2\xB7  07:00  \xC2\xB7  Kitchen Cr\xC3\xA8me", 40, 70, 18, Color(0.85f, 0.9f, 1.0f));
    r.DrawRoundedRect({40, 104, 380, 22}, 11, Color(0, 0, 0, 0.5f));
    // 0.68 is kept in step by hand with the "HP 68 / 100" text. The radius of 11 is half the
    // height of 22, which rounds the ends fully.
    r.DrawHorizontalFill({40, 104, 380, 22}, 0.68f, Color::FromHex(0x4CAF50), 11);
    r.DrawText2D("HP 68 / 100", 230, 115, 15, Color::White(), TextAlign::Center, FontWeight::Bold);
    r.DrawRect({40, 140, 380, 12}, Color(0, 0, 0, 0.5f));
    r.DrawHorizontalFill({40, 140, 380, 12}, 0.35f, Color::FromHex(0x29B6F6));
    r.DrawText2D("XP", 40, 158, 14, Color(0.8f, 0.9f, 1.0f));

    // Gauges: radial fills, a ring, circles.
    float gx = screen.x - 330, gy = 90;
    r.DrawCircle({gx, gy}, 52, Color(0, 0, 0, 0.5f));
    r.DrawRadialFill({gx, gy}, 48, 36, 0.72f, Color::FromHex(0xFFC107));
    r.DrawText2D("72%", gx, gy, 22, Color::White(), TextAlign::Center, FontWeight::Bold);
    r.DrawCircle({gx + 130, gy}, 46, Color::FromHex(0x37474F));
    r.DrawRadialFill({gx + 130, gy}, 46, 0, 0.4f, Color(1, 1, 1, 0.35f), 0, false);
    r.DrawSprite(SpriteId::Flame, {gx + 100, gy - 30, 60, 60});
    r.DrawRing({gx + 250, gy}, 40, 6, Color::FromHex(0xE91E63));
    r.DrawCircle({gx + 250, gy}, 10, Color::FromHex(0xE91E63));

    // The sprite set in a strip, with a clipped list beside it.
    float sx = 20, sy = screen.y - 90;
    r.DrawRoundedRect({sx - 8, sy - 8, 13 * 62 + 8, 78}, 12, Color(1, 1, 1, 0.85f));
    // Tints are matched to sprites by position and there are 13, the same number that sizes the
    // panel above. The loop runs to SpriteId::Count, so a new sprite needs a tint here and a wider
    // panel.
    Color tints[] = {Color::FromHex(0x42A5F5), Color::FromHex(0x66BB6A), Color::FromHex(0xFFEE58), Color::FromHex(0x5D4037),
                     Color::White(), Color::FromHex(0xFFC107), Color::White(), Color::White(),
                     Color::FromHex(0x26A69A), Color::FromHex(0x26A69A), Color::FromHex(0x26A69A), Color::FromHex(0x26A69A),
                     Color::White()};
    for (int i = 0; i < static_cast<int>(SpriteId::Count); ++i) {
        Color tint = tints[i];
        if (static_cast<SpriteId>(i) == SpriteId::Hand) tint = Color::White();
        r.DrawSprite(static_cast<SpriteId>(i), {sx + static_cast<float>(i) * 62, sy, 56, 56}, tint);
    }
    // The angle swings around -20 by up to 10 either way. In the saved frame time is 59/60, so it
    // is about -11.7.
    r.DrawSprite(SpriteId::Hand, {screen.x * 0.5f + 40, screen.y * 0.5f + 20, 72, 72}, Color::White(), -20.0f + 10 * std::sin(time));

    Rect list{screen.x - 260, screen.y - 250, 230, 150};
    r.DrawRoundedRect(list, 10, Color(0.1f, 0.1f, 0.12f, 0.8f));
    // The mask spans 10 to 220 across and 10 to 140 down, relative to the list. Rows start at 2
    // and step by 30, so the first is cut at the top, the fifth (122 to 146) at the bottom, the
    // sixth is hidden, and all run past the right edge.
    r.PushClipRect({list.x + 10, list.y + 10, list.width - 20, list.height - 20});
    for (int i = 0; i < 6; ++i) {
        float y = list.y + 14 + static_cast<float>(i) * 30 - 12;
        r.DrawRoundedRect({list.x + 14, y, 260, 24}, 6, i % 2 ? Color::FromHex(0x455A64) : Color::FromHex(0x546E7A));
        r.DrawText2D("Clipped row " + std::to_string(i + 1) + " runs past the mask", list.x + 22, y + 12, 14,
                     Color::White(), TextAlign::Left);
    }
    // Must pair with the push, or the label and heading drawn next would be clipped to the list.
    r.PopClipRect();

    // Alignment and measuring.
    const char* label = "Measured, bold, right-aligned";
    // Size and weight must match the DrawText2D call below. The box is built back from the same
    // bottom-right anchor, so a measuring error shows as text that does not fit it.
    Vector2 size = r.MeasureText(label, 20, FontWeight::Bold);
    float rx = screen.x - 30, ry = 170;
    r.DrawRect({rx - size.x, ry - size.y, size.x, size.y}, Color(0, 0, 0, 0.35f));
    r.DrawText2D(label, rx, ry, 20, Color::FromHex(0xFFF59D), TextAlign::BottomRight, FontWeight::Bold);
    r.DrawText2D("Two lines,\ncentred", screen.x * 0.5f, 40, 22, Color::White(), TextAlign::Top, FontWeight::Bold);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "chef-render-smoke.png";
    float scale = argc > 2 ? std::strtof(argv[2], nullptr) : 1.0f;
    int msaa = argc > 3 ? std::atoi(argv[3]) : 0;

    WindowCreateResult created = Window::Create({.title = "chef-render-smoke", .width = 1280, .height = 720, .vsync = false,
                                                 .renderScale = scale, .msaaSamples = msaa});
    if (!created) {
        std::fprintf(stderr, "chef-render-smoke: %s\n", created.error.c_str());
        return 1;
    }
    Window& window = *created.window;
    RendererCreateResult made = Renderer::Create(window);
    if (!made) {
        std::fprintf(stderr, "chef-render-smoke: %s\n", made.error.c_str());
        return 1;
    }
    Renderer& renderer = *made.renderer;
    renderer.SetSky({.top = Color::FromHex(0x3A7BD5), .horizon = Color::FromHex(0xD6ECF7), .bottom = Color::FromHex(0x6E8B5A)});

    ParticleSystem sparks({.maxParticles = 200, .burstCount = 120, .startColor = Color(1.0f, 0.8f, 0.3f, 1),
                           .endColor = Color(1.0f, 0.3f, 0.1f, 0), .startSize = 0.35f, .endSize = 0.05f,
                           .minSpeed = 2, .maxSpeed = 6, .gravity = {0, -4, 0}, .shape = ParticleShape::Hemisphere});
    sparks.SetPosition({-4.5f, 1.0f, 2.0f});
    // At 40 particles a second living at most 1.2 seconds, about 48 are alive at once, well under
    // the limit of 100.
    ParticleSystem droplets({.maxParticles = 100, .looping = true, .emissionRate = 40, .burstCount = 0,
                             .startColor = Color::FromHex(0xE53935), .endColor = Color::FromHex(0xE53935).WithAlpha(0.6f),
                             .startSize = 0.14f, .endSize = 0.08f, .minLifetime = 0.8f, .maxLifetime = 1.2f, .minSpeed = 3,
                             .maxSpeed = 4, .shape = ParticleShape::Cone, .coneAngle = 20, .look = ParticleLook::Sphere,
                             .blend = BlendMode::Alpha});
    droplets.SetPosition({4.5f, 0.2f, 2.0f});
    TrailRenderer trail({.time = 0.9f, .startWidth = 0.45f, .endWidth = 0.0f, .startColor = Color(0.6f, 0.9f, 1.0f, 0.9f),
                         .endColor = Color(0.2f, 0.4f, 1.0f, 0.0f), .blend = BlendMode::Additive});

    Camera camera{.position = {0, 5.5f, -9.0f}, .verticalFov = 55, .aspect = 0};
    // The direction is target minus position, here (0, -4, 17): slightly downwards, aimed between
    // the item row at z 4 and the crowd starting at z 12.
    camera.rotation = math::LookRotation(Vector3{0, 1.5f, 8.0f} - camera.position);

    const int frames = 60;
    // A fixed step instead of the real clock, so the animation covers one simulated second however
    // fast the machine draws.
    const float dt = 1.0f / 60.0f;
    sparks.Play();
    droplets.Play();
    for (int f = 0; f < frames; ++f) {
        float t = static_cast<float>(f) * dt;
        SDL_Event e;
        while (SDL_PollEvent(&e)) window.HandleEvent(e);
        // A second burst, so the screenshot shows sparks in flight: by the last frame it has had
        // 24 updates, or 0.4 seconds.
        if (f == 36) sparks.Play();
        sparks.Update(dt);
        droplets.Update(dt);
        // Set before Update so the trail advances with this frame's point. A lap takes 2 * pi / 5,
        // about 1.26 seconds, longer than the trail's 0.9, so the ribbon stays an open arc.
        trail.SetPosition({std::cos(t * 5.0f) * 2.0f, 1.6f + std::sin(t * 3.0f) * 0.4f, 1.0f + std::sin(t * 5.0f) * 1.2f});
        trail.Update(dt);
        renderer.BeginFrame(camera);
        DrawScene(renderer, sparks, droplets, trail, t);
        DrawUi(renderer, t);
        renderer.EndFrame();
        // The && keeps SaveScreenshot from running before the last frame. It comes after EndFrame,
        // when drawing is complete, and before Present, after which the back buffer may no longer
        // hold the image.
        if (f == frames - 1 && !renderer.SaveScreenshot(out)) return 1;
        window.Present();
    }
    // As a yardstick for these figures, DrawScene makes 336 DrawMesh calls: the ground, 24 posts,
    // 8 items, 300 in the crowd, the marker and 2 orbs.
    const RenderStats& s = renderer.Stats();
    std::printf("chef-render-smoke: %s (%d draw calls, %d instances in %d batches, %d UI vertices)\n", out.c_str(),
                s.drawCalls, s.meshInstances, s.batches, s.uiVertices);
    return 0;
}
