// A scene that shows every drawable the engine has: each procedural mesh, a particle
// burst, a trail, world text and a few 2D widgets, so the renderer can be looked at
// on its own (--scene showcase).

#include <cmath>

#include "app/SceneBuilders.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace chef {

using namespace engine;

namespace {

// Turns its object about the world's vertical axis at a steady rate. The step is scaled by the
// frame time, so 40 degrees per second is about 0.67 degrees in a frame of 1/60 s.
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
        // The angle is in radians and the circle is level, 1.2 above the given centre. At angle 0
        // the object sits at centre + (radius, 1.2, 0), and a speed of 2.5 makes a full turn in
        // about 2.5 s.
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
        // The timer starts at 0, so the first burst comes on the first update and the next ones
        // about 2 s apart. The emitter must sit on the same object, since it is looked up there.
        _t -= Time::DeltaTime();
        if (_t <= 0) {
            _t = 2.0f;
            GetComponent<ParticleEmitter>()->Play();
        }
    }

private:
    float _t = 0;
};

// Keeps the defaults of AppScene: it never reports itself finished, so --runs does not end it, and
// its report lists no runs. It stops through the main loop's other conditions, such as closing the
// window or --time-limit.
class ShowcaseScene final : public AppScene {
public:
    // The UI is real engine/ui widgets (drawn through the UI layer); nothing extra here.
};

// Makes one coloured mesh object and returns it, so the caller can add components such as a
// Spinner; the floor and the tiles ignore the result.
GameObject* Mesh(const char* name, MeshId mesh, Color color, Vector3 pos, Vector3 scale,
                 MaterialFlags flags = MaterialFlags::None) {
    auto* o = GameObject::Create(name);
    o->AddComponent<MeshRenderer>(mesh, color, flags);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetLocalScale(scale);
    return o;
}

// Fills a gauge over and over, the way the skill bar's cooldowns drain.
class GaugeLoop : public Component {
public:
    void Update() override {
        // The phase grows by 0.25 a second and fmod wraps it below 1, so a cycle lasts 4 s. The
        // fill climbs from 0.25 to just under 1 and then drops back; a phase of 0.5 gives 0.625.
        // The Image must be on the same object.
        _t = std::fmod(_t + Time::UnscaledDeltaTime() * 0.25f, 1.0f);
        GetComponent<Image>()->SetFillAmount(0.25f + 0.75f * _t);
    }

private:
    float _t = 0;
};

// Presses and drags the joystick once, so the showcase shows it in use.
class JoystickDemo : public Component {
public:
    void Update() override {
        // Counts updates, not seconds: the press comes on the second and the drag of (70, 40) on
        // the fourth, so they never fall in the same frame. No release follows, which leaves the
        // stick held over.
        ++_frame;
        if (_frame == 2) Input::InjectPointerDown(0, {260, 260});
        if (_frame == 4) Input::InjectPointerMove(0, {330, 300});
    }

private:
    int _frame = 0;
};

// Builds the widgets in code, each placed from a corner of the canvas by its anchor and an offset.
void BuildShowcaseUi() {
    GameObject* canvas = CreateCanvas("ShowcaseCanvas", 0);
    Transform* root = &canvas->GetTransform();

    Image* title = CreateImage("Title", root, UiSprite::RoundedRect, Color(0.1f, 0.1f, 0.15f, 0.75f), {620, 110});
    auto* titleRect = title->GetComponent<RectTransform>();
    // Anchor and pivot are both the top left corner, so the offset puts the panel's own corner 30
    // in from the left and 30 down; y grows upwards, hence the minus.
    titleRect->SetAnchor({0, 1});
    titleRect->SetPivot({0, 1});
    titleRect->SetAnchoredPosition({30, -30});
    Text* titleText = CreateText("Text", &title->GetTransform(), "Chef Arena <color=#F5B83D><b>showcase</b></color>", 44,
                                 Color::White(), {600, 100});
    titleText->SetBold(true);

    Image* gaugeBack = CreateImage("GaugeBack", root, UiSprite::Circle, Color(0, 0, 0, 0.4f), {150, 150});
    auto* gaugeRect = gaugeBack->GetComponent<RectTransform>();
    gaugeRect->SetAnchor({1, 1});
    gaugeRect->SetAnchoredPosition({-110, -110});
    // The gauge has the size of the dark disc behind it, so the disc shows through where the fill
    // is missing. The coin is 100 across against 150, which leaves a ring 25 wide when they share
    // a centre.
    Image* gauge = CreateImage("Gauge", &gaugeBack->GetTransform(), UiSprite::Circle, Color::FromHex(0xF5B83D), {150, 150});
    gauge->SetType(ImageType::Filled);
    gauge->SetFillMethod(FillMethod::Radial360);
    // Goes on the gauge itself and not on its backing, because GaugeLoop changes the Image of its
    // own object.
    gauge->GetGameObject().AddComponent<GaugeLoop>();
    CreateImage("Coin", &gaugeBack->GetTransform(), UiSprite::Coin, Color::White(), {100, 100});

    Image* play = CreateImage("PlayButton", root, UiSprite::RoundedRect, Color::FromHex(0x3BA55C), {320, 110});
    auto* playRect = play->GetComponent<RectTransform>();
    playRect->SetAnchor({1, 0});
    playRect->SetAnchoredPosition({-200, 110});
    // No click handler is attached; the button is here to be looked at.
    play->GetGameObject().AddComponent<Button>();
    Text* playText = CreateText("Text", &play->GetTransform(), "PLAY", 48, Color::White(), {300, 100});
    playText->SetBold(true);

    GameObject* joystickCanvas = CreateCanvas("JoystickCanvas", -10);
    CreateFloatingJoystick(&joystickCanvas->GetTransform());
    // The demo works by injecting pointer input, so the joystick is moved through the input system
    // and not by setting its state.
    joystickCanvas->AddComponent<JoystickDemo>();
}

}  // namespace

// Uses nothing from the context and does not call SetUpServices, so the showcase runs without the
// preferences database and the services controller.
std::unique_ptr<AppScene> BuildShowcaseScene(SceneContext&) {
    GraphicsScene::SetSky(SkyGradient{.top = Color::FromHex(0x3D7CC9),
                                      .horizon = Color::FromHex(0xF3D9B1),
                                      .bottom = Color::FromHex(0x7A9A5A)});
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<CameraComponent>()->VerticalFov = 50.0f;
    cam->GetTransform().SetPosition({0, 7.5f, -9.0f});
    // Aimed just above the floor at z = 3, the line on which the row of meshes stands.
    cam->GetTransform().LookAt({0, 0.5f, 3.0f});

    // The plane lies at height 0. The tiles laid over it are 0.1 thick and centred at -0.04, so
    // their tops reach 0.01 and do not flicker against the plane. They stand 2 apart and are 2
    // wide, and only places with an even x + z get one, so neighbouring tiles meet at their
    // corners.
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
        // Height of the mesh's centre above the floor, chosen with the scale: the box is 1 high
        // and lifted 0.5, the cone 1.3 high and lifted 0.65. The label's height is counted from it
        // as well.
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
        // Centres the row on x = 0 with 2 between neighbours: six items stand at -5, -3, -1, 1, 3
        // and 5. Adding an item to the table widens the row on both sides.
        float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 2.0f;
        auto* o = Mesh(items[i].name, items[i].mesh, Color::FromHex(items[i].color), {x, items[i].lift, 3.0f},
                       items[i].scale);
        // Each item turns 10 degrees per second faster than the one before, from 40 to 90.
        o->AddComponent<Spinner>(40.0f + 10.0f * i);
        o->AddComponent<BlobShadow>(0.7f);
        // The label is an object of its own and not a child of the mesh, so the item's scale and
        // spin leave its position alone.
        auto* label = GameObject::Create("Label");
        label->GetTransform().SetPosition({x, items[i].lift + 1.3f, 3.0f});
        auto* text = label->AddComponent<WorldText>();
        text->Text = items[i].name;
        text->Height = 0.35f;
    }

    auto* burst = GameObject::Create("Burst");
    burst->GetTransform().SetPosition({-4, 0.5f, 7});
    // The end colour has alpha 0, so particles fade out as they change colour. Gravity of 6 slows
    // the upward ones: the fastest, at 7, could climb about 4 units (49 / 12) before turning back.
    burst->AddComponent<ParticleEmitter>(ParticleSettings{.burstCount = 60,
                                                          .startColor = Color::FromHex(0xFFC23D),
                                                          .endColor = Color::FromHex(0xFF4A1A).WithAlpha(0),
                                                          .startSize = 0.35f,
                                                          .minSpeed = 3,
                                                          .maxSpeed = 7,
                                                          .gravity = {0, -6, 0},
                                                          .shape = ParticleShape::Hemisphere});
    // Must share the object with the emitter, which it replays.
    burst->AddComponent<BurstLoop>();

    auto* comet = Mesh("Comet", MeshId::Sphere, Color::FromHex(0x9BE3FF), {4, 1.2f, 7}, {0.4f, 0.4f, 0.4f},
                       MaterialFlags::Unlit);
    // The centre is given at height 0 because Orbiter adds the 1.2 itself. Its first update moves
    // the comet from the centre, where it was created, out to the circle of radius 2.
    comet->AddComponent<Orbiter>(Vector3{4, 0, 7}, 2.0f, 2.5f);
    // At 2.5 radians per second, 0.6 s of trail covers 1.5 radians, about a quarter of the circle.
    comet->AddComponent<TrailComponent>(TrailSettings{.time = 0.6f,
                                                      .startWidth = 0.35f,
                                                      .startColor = Color::FromHex(0x9BE3FF),
                                                      .endColor = Color::FromHex(0x3D7CC9).WithAlpha(0),
                                                      .blend = BlendMode::Additive});
    BuildShowcaseUi();
    // The returned scene keeps no pointers to the objects made above.
    return std::make_unique<ShowcaseScene>();
}

}  // namespace chef
