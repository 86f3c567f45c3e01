// A scene that shows every drawable the engine has: each procedural mesh, a particle
// burst, a trail, world text and a few 2D widgets, so the renderer can be looked at
// on its own (--scene showcase).

#include <cmath>

#include "app/SceneBuilders.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/render/Renderer.h"

namespace chef {

using namespace engine;

namespace {

class Spinner : public Component {
public:
    explicit Spinner(float degreesPerSecond) : _speed(degreesPerSecond) {}
    void Update() override { GetTransform().Rotate({0, _speed * Time::DeltaTime(), 0}, Space::World); }

private:
    float _speed;
};

// Circles around a point, dragging a trail behind it.
class Orbiter : public Component {
public:
    Orbiter(Vector3 centre, float radius, float speed) : _centre(centre), _radius(radius), _speed(speed) {}
    void Update() override {
        _angle += _speed * Time::DeltaTime();
        GetTransform().SetPosition(_centre + Vector3{std::cos(_angle) * _radius, 1.2f, std::sin(_angle) * _radius});
    }

private:
    Vector3 _centre;
    float _radius, _speed, _angle = 0;
};

// Replays its burst every couple of seconds.
class BurstLoop : public Component {
public:
    void Update() override {
        _t -= Time::DeltaTime();
        if (_t <= 0) {
            _t = 2.0f;
            GetComponent<ParticleEmitter>()->Play();
        }
    }

private:
    float _t = 0;
};

class ShowcaseScene final : public AppScene {
public:
    std::function<void(Renderer&)> Overlay() override {
        return [](Renderer& r) {
            Vector2 size = r.ScreenSize();
            float s = size.y / 720.0f;
            r.DrawRoundedRect({16 * s, 16 * s, 360 * s, 64 * s}, 14 * s, Color(0.1f, 0.1f, 0.15f, 0.75f));
            r.DrawText2D("Chef Arena - renderer showcase", 32 * s, 48 * s, 24 * s, Color::White(), TextAlign::Left,
                         FontWeight::Bold);
            // A gauge, a bar and a button, the shapes the game's UI is made of.
            float t = static_cast<float>(std::fmod(Time::UnscaledTime() * 0.25, 1.0));
            r.DrawRadialFill({size.x - 70 * s, 70 * s}, 44 * s, 30 * s, 1.0f, Color(0, 0, 0, 0.4f));
            r.DrawRadialFill({size.x - 70 * s, 70 * s}, 44 * s, 30 * s, 0.25f + 0.75f * t, Color::FromHex(0xF5B83D));
            r.DrawSprite(SpriteId::Coin, {size.x - 92 * s, 48 * s, 44 * s, 44 * s});
            r.DrawRoundedRect({16 * s, size.y - 56 * s, 420 * s, 28 * s}, 14 * s, Color(0, 0, 0, 0.45f));
            r.DrawHorizontalFill({20 * s, size.y - 52 * s, 412 * s, 20 * s}, 0.65f, Color::FromHex(0x4ED36B), 10 * s);
            r.DrawText2D("Stage 2", 226 * s, size.y - 42 * s, 16 * s, Color::White(), TextAlign::Center, FontWeight::Bold);
            r.DrawRoundedRect({size.x - 236 * s, size.y - 86 * s, 200 * s, 60 * s}, 18 * s, Color::FromHex(0x3BA55C));
            r.DrawText2D("PLAY", size.x - 136 * s, size.y - 56 * s, 26 * s, Color::White(), TextAlign::Center,
                         FontWeight::Bold);
            // The floating joystick: base ring and handle.
            Vector2 j{150 * s, size.y - 180 * s};
            r.DrawCircle(j, 70 * s, Color(1, 1, 1, 0.18f));
            r.DrawRing(j, 70 * s, 4 * s, Color(1, 1, 1, 0.6f));
            r.DrawCircle(j + Vector2{28 * s, -18 * s}, 30 * s, Color(1, 1, 1, 0.85f));
        };
    }
};

GameObject* Mesh(const char* name, MeshId mesh, Color color, Vector3 pos, Vector3 scale,
                 MaterialFlags flags = MaterialFlags::None) {
    auto* o = GameObject::Create(name);
    o->AddComponent<MeshRenderer>(mesh, color, flags);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetLocalScale(scale);
    return o;
}

}  // namespace

std::unique_ptr<AppScene> BuildShowcaseScene(SceneContext&) {
    GraphicsScene::SetSky(SkyGradient{.top = Color::FromHex(0x3D7CC9),
                                      .horizon = Color::FromHex(0xF3D9B1),
                                      .bottom = Color::FromHex(0x7A9A5A)});
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<CameraComponent>()->VerticalFov = 50.0f;
    cam->GetTransform().SetPosition({0, 7.5f, -9.0f});
    cam->GetTransform().LookAt({0, 0.5f, 3.0f});

    Mesh("Floor", MeshId::Plane, Color::FromHex(0xD9C7A3), {0, 0, 6}, {60, 1, 60});
    // Checker tiles make the kitchen floor.
    for (int x = -6; x <= 6; ++x)
        for (int z = -2; z <= 12; ++z)
            if ((x + z) % 2 == 0)
                Mesh("Tile", MeshId::Box, Color::FromHex(0xBFA27A), {x * 2.0f, -0.04f, z * 2.0f}, {2, 0.1f, 2});

    struct Item {
        const char* name;
        MeshId mesh;
        unsigned color;
        Vector3 scale;
        float lift;
    };
    const Item items[] = {
        {"Sphere", MeshId::Sphere, 0xE8483B, {1.2f, 1.2f, 1.2f}, 0.6f},
        {"Box", MeshId::Box, 0xF2A93B, {1, 1, 1}, 0.5f},
        {"Cylinder", MeshId::Cylinder, 0xF5D547, {0.9f, 0.6f, 0.9f}, 0.6f},
        {"Cone", MeshId::Cone, 0x6CC04A, {1, 1.3f, 1}, 0.65f},
        {"Capsule", MeshId::Capsule, 0x3BB7E8, {0.7f, 0.7f, 0.7f}, 0.7f},
        {"Torus", MeshId::Torus, 0x8E5BE8, {1.4f, 1.4f, 1.4f}, 0.3f},
    };
    const int n = static_cast<int>(std::size(items));
    for (int i = 0; i < n; ++i) {
        float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 2.0f;
        auto* o = Mesh(items[i].name, items[i].mesh, Color::FromHex(items[i].color), {x, items[i].lift, 3.0f},
                       items[i].scale);
        o->AddComponent<Spinner>(40.0f + 10.0f * i);
        o->AddComponent<BlobShadow>(0.7f);
        auto* label = GameObject::Create("Label");
        label->GetTransform().SetPosition({x, items[i].lift + 1.3f, 3.0f});
        auto* text = label->AddComponent<WorldText>();
        text->Text = items[i].name;
        text->Height = 0.35f;
    }

    auto* burst = GameObject::Create("Burst");
    burst->GetTransform().SetPosition({-4, 0.5f, 7});
    burst->AddComponent<ParticleEmitter>(ParticleSettings{.burstCount = 60,
                                                          .startColor = Color::FromHex(0xFFC23D),
                                                          .endColor = Color::FromHex(0xFF4A1A).WithAlpha(0),
                                                          .startSize = 0.35f,
                                                          .minSpeed = 3,
                                                          .maxSpeed = 7,
                                                          .gravity = {0, -6, 0},
                                                          .shape = ParticleShape::Hemisphere});
    burst->AddComponent<BurstLoop>();

    auto* comet = Mesh("Comet", MeshId::Sphere, Color::FromHex(0x9BE3FF), {4, 1.2f, 7}, {0.4f, 0.4f, 0.4f},
                       MaterialFlags::Unlit);
    comet->AddComponent<Orbiter>(Vector3{4, 0, 7}, 2.0f, 2.5f);
    comet->AddComponent<TrailComponent>(TrailSettings{.time = 0.6f,
                                                      .startWidth = 0.35f,
                                                      .startColor = Color::FromHex(0x9BE3FF),
                                                      .endColor = Color::FromHex(0x3D7CC9).WithAlpha(0),
                                                      .blend = BlendMode::Additive});
    return std::make_unique<ShowcaseScene>();
}

}  // namespace chef
