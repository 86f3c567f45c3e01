// The enemies' looks: each fruit or vegetable is a few coloured shapes with eyes, little
// legs and hands, and a kitchen weapon in its right hand; the boss kinds wear a crown.
// Structure of an enemy (the boss spawn scales child 0):
//   root   EnemyBehaviour, EnemyCooldown, PathAgent, CapsuleCollider ("Enemy"), EnemyAnimationController
//     Model   turned toward the hero
//       Body  ProceduralAnimator; the shapes, the hands and the weapon holder
//     HealthBar   bosses only
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PathAgent.h"
#include "game/combat/EnemyAnimationController.h"
#include "game/combat/EnemyBehaviour.h"
#include "game/combat/EnemyBloodSplash.h"
#include "game/combat/HealthBarBehaviour.h"
#include "game/combat/LevelPrefabs.h"
#include "game/combat/LevelPrefabsParts.h"
#include "game/combat/PlayerAnimationController.h"

namespace chef {

using namespace engine;
using parts::Part;

namespace {

// These short mesh names keep the shape tables below narrow enough to read as one part per row:
// mesh, colour, position, scale and, where needed, a rotation in degrees.
constexpr MeshId S = MeshId::Sphere;
constexpr MeshId B = MeshId::Box;
constexpr MeshId Cy = MeshId::Cylinder;
constexpr MeshId Co = MeshId::Cone;
constexpr MeshId Ca = MeshId::Capsule;
constexpr MeshId To = MeshId::Torus;

Color Hex(unsigned v) { return Color::FromHex(v); }

// Everything about a kind that varies, in the space of the Body object, with the face toward +Z.
// The defaults fit a ball about one unit wide centred at 0.75, so Apple and Orange use them
// untouched and the other kinds override what differs.
struct Look {
    std::vector<Part> Shapes;
    // EyeSpacing is measured from the middle to one eye, not between the eyes: 0.16 puts them at x
    // -0.16 and 0.16, which is 0.32 apart. HandX works the same way.
    float EyeY = 0.85f, EyeZ = 0.45f, EyeSpacing = 0.16f, EyeSize = 0.16f;
    float HandX = 0.55f, HandY = 0.65f;
    // BuildEnemy also takes the collider's and path agent's height from Top, and a boss's health
    // bar is placed from it, so changing it alters more than the crown.
    float Top = 1.3f;  // where a crown sits
};

// Several kinds share these colours, so a change here recolours all of them; a tint meant for one
// kind belongs in its own case.
const Color kLeaf = Hex(0x3E9A3A);
const Color kDarkLeaf = Hex(0x23692A);
const Color kStem = Hex(0x6B4423);

// Starts from the default Look and lets the case for the kind overwrite what differs, so a field
// not named in a case keeps its default. Positions are set by hand for each kind: moving or
// resizing a shape usually means moving the eyes, hands and Top with it.
Look LookOf(ObjectName kind) {
    Look l;
    switch (kind) {
        case ObjectName::Apple:
            l.Shapes = {{S, Hex(0xD7262B), {0, 0.75f, 0}, {1.0f, 0.95f, 1.0f}},
                        {Cy, kStem, {0, 1.3f, 0}, {0.07f, 0.1f, 0.07f}},
                        {S, kLeaf, {0.13f, 1.32f, 0}, {0.26f, 0.06f, 0.14f}, {0, 0, 20}}};
            break;
        case ObjectName::Banana:
            l.Shapes = {{Ca, Hex(0xF4D03F), {0, 0.8f, 0}, {0.46f, 0.55f, 0.46f}, {0, 0, 14}},
                        {S, Hex(0x5C4322), {-0.14f, 1.36f, 0}, {0.1f, 0.1f, 0.1f}},
                        {S, Hex(0x5C4322), {0.14f, 0.25f, 0}, {0.1f, 0.1f, 0.1f}}};
            // EyeZ follows the depth of the body: half of the capsule's 0.46 is 0.23, and 0.21
            // sets the eyes just into the surface. Much less would bury them, much more would
            // leave them floating. HandY is not named, so it stays 0.65.
            l.EyeY = 0.95f, l.EyeZ = 0.21f, l.EyeSpacing = 0.1f, l.EyeSize = 0.12f, l.HandX = 0.3f, l.Top = 1.4f;
            break;
        case ObjectName::Broccoli:
            l.Shapes = {{Cy, Hex(0x9BCB6B), {0, 0.42f, 0}, {0.42f, 0.3f, 0.42f}},
                        {S, kDarkLeaf, {0, 1.02f, 0}, {0.72f, 0.62f, 0.72f}},
                        {S, Hex(0x2E7D32), {0.3f, 0.9f, 0}, {0.5f, 0.45f, 0.5f}},
                        {S, Hex(0x2E7D32), {-0.3f, 0.9f, 0}, {0.5f, 0.45f, 0.5f}},
                        {S, Hex(0x388E3C), {0, 0.92f, 0.26f}, {0.48f, 0.42f, 0.48f}},
                        {S, Hex(0x388E3C), {0, 0.92f, -0.26f}, {0.48f, 0.42f, 0.48f}}};
            // The face is on the stalk, not the head: EyeZ 0.21 is half of the stalk's 0.42 depth,
            // and the hands come in to 0.32 to match.
            l.EyeY = 0.5f, l.EyeZ = 0.21f, l.EyeSpacing = 0.1f, l.EyeSize = 0.12f, l.HandX = 0.32f, l.HandY = 0.45f;
            l.Top = 1.35f;
            break;
        case ObjectName::Carrot:
            // The half turn about X points the cone's tip down. Taking a cone one unit high and
            // wide, it spans 0.13 to 1.43 and is 0.4 in radius at the top, so at EyeY 1.1 the
            // radius is 0.4 * 0.97 / 1.3, about 0.30; hence EyeZ 0.31.
            l.Shapes = {{Co, Hex(0xF08A24), {0, 0.78f, 0}, {0.8f, 1.3f, 0.8f}, {180, 0, 0}},
                        {Co, kLeaf, {0, 1.58f, 0}, {0.16f, 0.42f, 0.16f}},
                        {Co, kLeaf, {0.1f, 1.55f, 0}, {0.14f, 0.38f, 0.14f}, {0, 0, -22}},
                        {Co, kLeaf, {-0.1f, 1.55f, 0}, {0.14f, 0.38f, 0.14f}, {0, 0, 22}}};
            l.EyeY = 1.1f, l.EyeZ = 0.31f, l.EyeSpacing = 0.13f, l.EyeSize = 0.14f, l.HandX = 0.42f, l.HandY = 0.95f;
            l.Top = 1.45f;
            break;
        case ObjectName::ChilliPepper:
            l.Shapes = {{Ca, Hex(0xC0161B), {0, 0.8f, 0}, {0.36f, 0.6f, 0.36f}, {0, 0, -12}},
                        {Cy, kLeaf, {0.07f, 1.4f, 0}, {0.2f, 0.05f, 0.2f}, {0, 0, -12}},
                        {Cy, kDarkLeaf, {0.1f, 1.5f, 0}, {0.06f, 0.08f, 0.06f}, {0, 0, -25}}};
            l.EyeY = 1.0f, l.EyeZ = 0.17f, l.EyeSpacing = 0.08f, l.EyeSize = 0.1f, l.HandX = 0.28f, l.HandY = 0.75f;
            l.Top = 1.45f;
            break;
        case ObjectName::Cucumber:
            l.Shapes = {{Ca, Hex(0x2F6B2F), {0, 0.82f, 0}, {0.52f, 0.62f, 0.52f}},
                        {S, Hex(0x8BC34A), {0.2f, 1.1f, 0.12f}, {0.07f, 0.07f, 0.07f}},
                        {S, Hex(0x8BC34A), {-0.18f, 0.6f, 0.16f}, {0.07f, 0.07f, 0.07f}},
                        {S, Hex(0x8BC34A), {0.05f, 0.45f, -0.24f}, {0.07f, 0.07f, 0.07f}}};
            l.EyeY = 1.08f, l.EyeZ = 0.24f, l.EyeSpacing = 0.1f, l.EyeSize = 0.12f, l.HandX = 0.34f, l.Top = 1.45f;
            break;
        case ObjectName::Eggplant:
            l.Shapes = {{S, Hex(0x5B2A6E), {0, 0.55f, 0}, {0.9f, 0.95f, 0.9f}},
                        {S, Hex(0x6A3480), {0, 1.05f, 0}, {0.6f, 0.65f, 0.6f}},
                        {S, kLeaf, {0, 1.35f, 0}, {0.45f, 0.12f, 0.45f}},
                        {Cy, kDarkLeaf, {0, 1.47f, 0}, {0.07f, 0.08f, 0.07f}}};
            // The eyes belong to the upper, narrower sphere, so EyeZ is measured against half of
            // its 0.6 depth and not against the 0.9 of the lower one.
            l.EyeY = 1.07f, l.EyeZ = 0.28f, l.EyeSpacing = 0.1f, l.EyeSize = 0.12f, l.HandX = 0.5f, l.HandY = 0.55f;
            l.Top = 1.42f;
            break;
        case ObjectName::Lemon:
            l.Shapes = {{S, Hex(0xF7E03C), {0, 0.75f, 0}, {1.0f, 0.8f, 0.8f}},
                        {S, Hex(0xE8C81E), {0.5f, 0.75f, 0}, {0.16f, 0.14f, 0.14f}},
                        {S, Hex(0xE8C81E), {-0.5f, 0.75f, 0}, {0.16f, 0.14f, 0.14f}}};
            l.EyeY = 0.85f, l.EyeZ = 0.37f, l.HandX = 0.6f, l.Top = 1.15f;
            break;
        case ObjectName::Mushroom:
            l.Shapes = {{Cy, Hex(0xEFE3C8), {0, 0.42f, 0}, {0.46f, 0.42f, 0.46f}},
                        {S, Hex(0xC62828), {0, 0.98f, 0}, {1.15f, 0.55f, 1.15f}},
                        {S, Color::White(), {0.2f, 1.2f, 0.2f}, {0.15f, 0.08f, 0.15f}},
                        {S, Color::White(), {-0.28f, 1.12f, 0.1f}, {0.12f, 0.07f, 0.12f}},
                        {S, Color::White(), {0.05f, 1.16f, -0.32f}, {0.14f, 0.07f, 0.14f}},
                        {S, Color::White(), {0.35f, 1.05f, -0.15f}, {0.1f, 0.06f, 0.1f}}};
            // As with the broccoli, the face is on the stem, below the cap; EyeZ 0.23 is half of
            // the stem's 0.46 depth.
            l.EyeY = 0.5f, l.EyeZ = 0.23f, l.EyeSpacing = 0.1f, l.EyeSize = 0.12f, l.HandX = 0.34f, l.HandY = 0.45f;
            l.Top = 1.28f;
            break;
        case ObjectName::Orange:
            l.Shapes = {{S, Hex(0xF39C12), {0, 0.75f, 0}, {1.0f, 0.98f, 1.0f}},
                        {S, kLeaf, {0.1f, 1.27f, 0}, {0.24f, 0.06f, 0.12f}, {0, 30, 15}},
                        {S, Hex(0x9A6A10), {0, 1.24f, 0}, {0.08f, 0.04f, 0.08f}}};
            break;
        case ObjectName::Pear:
            l.Shapes = {{S, Hex(0xB5C935), {0, 0.55f, 0}, {0.95f, 0.92f, 0.95f}},
                        {S, Hex(0xC1D246), {0, 1.02f, 0}, {0.58f, 0.6f, 0.58f}},
                        {Cy, kStem, {0.03f, 1.38f, 0}, {0.06f, 0.09f, 0.06f}, {0, 0, -12}}};
            l.EyeY = 0.72f, l.EyeZ = 0.43f, l.HandY = 0.5f, l.Top = 1.36f;
            break;
        case ObjectName::Pineapple:
            l.Shapes = {{S, Hex(0xE0A526), {0, 0.8f, 0}, {0.88f, 1.1f, 0.88f}},
                        {S, Hex(0xA86F12), {0.2f, 0.95f, 0.34f}, {0.1f, 0.1f, 0.06f}},
                        {S, Hex(0xA86F12), {-0.22f, 0.55f, 0.32f}, {0.1f, 0.1f, 0.06f}},
                        {S, Hex(0xA86F12), {0.25f, 0.5f, -0.3f}, {0.1f, 0.1f, 0.06f}},
                        {Co, kLeaf, {0, 1.55f, 0}, {0.22f, 0.6f, 0.22f}},
                        {Co, kDarkLeaf, {0.14f, 1.5f, 0}, {0.18f, 0.5f, 0.18f}, {0, 0, -28}},
                        {Co, kDarkLeaf, {-0.14f, 1.5f, 0}, {0.18f, 0.5f, 0.18f}, {0, 0, 28}},
                        {Co, kLeaf, {0, 1.5f, 0.13f}, {0.18f, 0.5f, 0.18f}, {28, 0, 0}},
                        {Co, kLeaf, {0, 1.5f, -0.13f}, {0.18f, 0.5f, 0.18f}, {-28, 0, 0}}};
            // Top is the tip of the middle leaf, 1.55 plus half of 0.6, not the top of the fruit.
            // The leaves therefore count toward the height of the collider as well.
            l.EyeY = 0.95f, l.EyeZ = 0.4f, l.HandX = 0.5f, l.Top = 1.85f;
            break;
        case ObjectName::Potato:
            l.Shapes = {{S, Hex(0xB08850), {0, 0.62f, 0}, {1.0f, 0.78f, 0.86f}},
                        {S, Hex(0x7E5E33), {0.28f, 0.78f, 0.32f}, {0.07f, 0.05f, 0.05f}},
                        {S, Hex(0x7E5E33), {-0.32f, 0.5f, 0.26f}, {0.06f, 0.05f, 0.05f}},
                        {S, Hex(0x7E5E33), {0.1f, 0.95f, -0.2f}, {0.07f, 0.05f, 0.05f}}};
            l.EyeY = 0.75f, l.EyeZ = 0.38f, l.HandX = 0.58f, l.HandY = 0.55f, l.Top = 1.02f;
            break;
        case ObjectName::Pumpkin:
            // The two darker spheres overlap the middle one to suggest ribs, and they set the
            // width: 0.36 plus half of 0.78 is 0.75, which is why HandX is 0.75.
            l.Shapes = {{S, Hex(0xE8751A), {0, 0.62f, 0}, {1.3f, 0.92f, 1.3f}},
                        {S, Hex(0xD5661A), {0.36f, 0.62f, 0}, {0.78f, 0.88f, 1.12f}},
                        {S, Hex(0xD5661A), {-0.36f, 0.62f, 0}, {0.78f, 0.88f, 1.12f}},
                        {Cy, Hex(0x4F7A2A), {0, 1.12f, 0}, {0.14f, 0.12f, 0.14f}, {0, 0, 10}}};
            l.EyeY = 0.72f, l.EyeZ = 0.62f, l.EyeSpacing = 0.2f, l.EyeSize = 0.18f, l.HandX = 0.75f, l.HandY = 0.55f;
            l.Top = 1.2f;
            break;
        case ObjectName::Strawberry:
            // An upside-down cone like the carrot's. The seeds follow its taper: at heights 0.9,
            // 0.62 and 0.45 they lie about 0.38, 0.31 and 0.21 from the axis, so changing the
            // cone's size means placing them again.
            l.Shapes = {{Co, Hex(0xE0243A), {0, 0.72f, 0}, {1.0f, 1.1f, 1.0f}, {180, 0, 0}},
                        {S, kLeaf, {0, 1.28f, 0}, {0.7f, 0.1f, 0.7f}},
                        {Cy, kDarkLeaf, {0, 1.38f, 0}, {0.06f, 0.08f, 0.06f}},
                        {S, Hex(0xFCE38A), {0.22f, 0.9f, 0.31f}, {0.05f, 0.07f, 0.04f}},
                        {S, Hex(0xFCE38A), {-0.2f, 0.62f, 0.24f}, {0.05f, 0.07f, 0.04f}},
                        {S, Hex(0xFCE38A), {0.12f, 0.45f, 0.17f}, {0.05f, 0.07f, 0.04f}}};
            l.EyeY = 0.92f, l.EyeZ = 0.34f, l.HandY = 0.85f, l.Top = 1.32f;
            break;
        case ObjectName::Tomato:
            l.Shapes = {{S, Hex(0xE53935), {0, 0.7f, 0}, {1.06f, 0.86f, 1.06f}},
                        {S, kLeaf, {0.14f, 1.12f, 0}, {0.3f, 0.05f, 0.1f}},
                        {S, kLeaf, {-0.14f, 1.12f, 0}, {0.3f, 0.05f, 0.1f}},
                        {S, kLeaf, {0, 1.12f, 0.14f}, {0.1f, 0.05f, 0.3f}},
                        {S, kLeaf, {0, 1.12f, -0.14f}, {0.1f, 0.05f, 0.3f}},
                        {Cy, kDarkLeaf, {0, 1.2f, 0}, {0.06f, 0.07f, 0.06f}}};
            l.EyeY = 0.78f, l.EyeZ = 0.48f, l.HandX = 0.6f, l.HandY = 0.6f, l.Top = 1.16f;
            break;
        case ObjectName::Watermelon:
        // Any name without a case of its own also ends here, so a newly added kind, or a name that
        // is no enemy at all, appears as a watermelon instead of an empty body.
        default:
            // The stripes are flattened spheres inside the body. The unturned one is 0.02 taller
            // and deeper than the body, which lets a thin band show through; at equal size the two
            // surfaces would coincide.
            l.Shapes = {{S, Hex(0x4CAF50), {0, 0.75f, 0}, {1.3f, 1.0f, 1.1f}},
                        {S, Hex(0x1B5E20), {0, 0.75f, 0}, {0.2f, 1.02f, 1.12f}},
                        {S, Hex(0x1B5E20), {0, 0.75f, 0}, {0.2f, 1.02f, 1.12f}, {0, 50, 0}},
                        {S, Hex(0x1B5E20), {0, 0.75f, 0}, {0.2f, 1.02f, 1.12f}, {0, -50, 0}}};
            l.EyeY = 0.88f, l.EyeZ = 0.52f, l.EyeSpacing = 0.2f, l.EyeSize = 0.17f, l.HandX = 0.75f, l.Top = 1.25f;
            break;
    }
    return l;
}

// Builds each side of the face from one mirrored set of numbers. Apart from the brow's thickness
// and small forward offset, the sizes are multiples of EyeSize, so a kind with smaller eyes gets
// pupils and brows to match.
void AddFace(Transform* body, const Look& l) {
    const float s = l.EyeSize;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * l.EyeSpacing;
        parts::Add(body, {S, Color::White(), {x, l.EyeY, l.EyeZ}, {s, s, s * 0.6f}}, "Eye");
        // The white reaches 0.3 s forward of its centre, while the pupil, centred at 0.28 s with a
        // half depth of 0.15 s, reaches 0.43 s. That difference keeps it visible; for s = 0.16 it
        // stands out by about 0.02.
        parts::Add(body, {S, Hex(0x111111), {x, l.EyeY, l.EyeZ + s * 0.28f}, {s * 0.5f, s * 0.5f, s * 0.3f}}, "Pupil");
        // Angry brows, lower toward the middle.
        parts::Add(body, {B, Hex(0x1A1A1A), {x, l.EyeY + s * 0.72f, l.EyeZ + 0.02f}, {s * 1.2f, s * 0.22f, 0.03f},
                          {0, 0, side * 18.0f}},
                   "Brow");
    }
}

// Adds the legs and hands and returns the thumb, the empty holder that BuildEnemy passes on for
// the weapon. The legs are the same for every kind; only the hands follow the Look.
GameObject* AddLimbs(Transform* body, const Look& l) {
    const Color limb = Hex(0x2A1D18);
    for (float side : {-1.0f, 1.0f}) {
        parts::Add(body, {Cy, limb, {side * 0.17f, 0.12f, 0}, {0.14f, 0.12f, 0.14f}}, "Leg");
        parts::Add(body, {S, limb, {side * 0.17f, 0.03f, 0.06f}, {0.2f, 0.08f, 0.26f}}, "Foot");
    }
    parts::Add(body, {S, limb, {-l.HandX, l.HandY, 0.08f}, {0.18f, 0.18f, 0.18f}}, "LeftHand");
    // The right hand is a group with the visible ball as a child, unlike the left. The 0.18 scale
    // stays on the ball; on the group it would also shrink the thumb and the weapon held there.
    GameObject* right = parts::Group(body, "RightHand", {l.HandX, l.HandY, 0.08f});
    parts::Add(&right->GetTransform(), {S, limb, {0, 0, 0}, {0.18f, 0.18f, 0.18f}}, "Hand");
    // The weapon arrives turned by (0, 0, -90) about its grip; the thumb undoes that and
    // points the blade up and forward.
    GameObject* thumb = parts::Group(&right->GetTransform(), "Thumb");
    // The two vectors are unit length and perpendicular (-0.48 + 0.48 = 0), as a rotation needs.
    // Up becomes (0, 0.8, 0.6), so a weapon built along +Y leans about 37 degrees from vertical
    // toward the face side.
    const Quaternion hold = math::LookRotation(Vector3{0, -0.6f, 0.8f}, Vector3{0, 0.8f, 0.6f});
    // The inverse has to stand on the right: hold * inverse(R) * R leaves hold once the weapon
    // adds its own turn R. In the other order the two turns would not cancel.
    thumb->GetTransform().SetLocalRotation(hold * glm::inverse(math::Euler(0, 0, -90)));
    return thumb;
}

// Places the crown relative to the given top in unscaled Body space. It grows with the model when
// the boss is scaled, so no boss factor belongs here.
void AddCrown(Transform* body, float top) {
    const Color gold = Hex(0xF5C518);
    parts::Add(body, {To, gold, {0, top + 0.05f, 0}, {0.6f, 0.6f, 0.6f}}, "Crown");
    for (int i = 0; i < 5; ++i) {
        // Five tips at 72 degree steps close the circle. Tip 0 is at z 0.25, straight above the
        // face, and tip 1 at about x 0.24, z 0.08; the jewel at z 0.27 sits just in front of tip
        // 0.
        const float a = static_cast<float>(i) * 72.0f * math::kDeg2Rad;
        parts::Add(body, {Co, gold, {std::sin(a) * 0.25f, top + 0.17f, std::cos(a) * 0.25f}, {0.12f, 0.22f, 0.12f}},
                   "CrownTip");
    }
    parts::Add(body, {S, Hex(0xD81B60), {0, top + 0.1f, 0.27f}, {0.08f, 0.08f, 0.05f}}, "Jewel");
}

}  // namespace

// Assembles one enemy of the kind and returns its inactive root. The visible tree comes first
// because the components added afterwards are given pointers into it: the animator, the model, the
// health bar and the thumb.
GameObject* BuildEnemy(ObjectName kind, const EnemySettings& settings, Transform* parent) {
    GameObject* root = GameObject::Create(std::string(ToString(kind)), parent);
    // Built inactive: the pool wakes a copy when it is first handed out.
    root->SetActive(false);
    // The destroyer wall recognises enemies by this tag on the object that owns the collider, so
    // the tag and the collider must both be on the root.
    root->SetTag(EnemyBehaviour::kTag);
    root->SetLayer(EnemyBehaviour::kLayer);

    const Look look = LookOf(kind);
    const bool boss = settings.Type == EnemyType::Boss;
    // Model has to be the first child of the root, since SpawnBossEnemy scales child 0. Anything
    // added to the root before it would be enlarged in its place.
    GameObject* model = parts::Group(&root->GetTransform(), "Model");
    GameObject* body = parts::Group(&model->GetTransform(), "Body");
    for (const Part& shape : look.Shapes) parts::Add(&body->GetTransform(), shape);
    AddFace(&body->GetTransform(), look);
    GameObject* thumb = AddLimbs(&body->GetTransform(), look);
    if (boss) AddCrown(&body->GetTransform(), look.Top);
    auto* animator = body->AddComponent<ProceduralAnimator>();

    HealthBarBehaviour* bar = nullptr;
    // The bar hangs on the root, beside Model, and so does not grow with it; the boss scale is
    // multiplied in here instead. A watermelon boss gets 1.25 * 2 + 0.6 = 3.1. For other enemies
    // the pointer stays null.
    if (boss)
        bar = CreateHealthBar(&root->GetTransform(), Vector3{0, look.Top * EnemySpawnerController::kBossModelScale + 0.6f, 0},
                              HealthBarSettings{.Width = 2.4f, .Height = 0.24f, .Fill = Hex(0xE53935)});

    auto* collider = root->AddComponent<CapsuleCollider>();
    collider->SetRadius(settings.Radius);
    // The collider and agent are on the unscaled root, so a boss's height is doubled by hand: 2.5
    // for a watermelon against 1.25 for a normal one. The radius is taken from the settings as it
    // is, for bosses too.
    const float height = boss ? look.Top * EnemySpawnerController::kBossModelScale : look.Top;
    collider->SetHeight(height);
    // Half the height as the centre puts the bottom of the capsule at the root's origin, on the
    // ground.
    collider->SetCenter(Vector3{0, height * 0.5f, 0});

    auto* agent = root->AddComponent<PathAgent>();
    agent->SetSpeed(settings.Speed);
    agent->SetStoppingDistance(settings.StoppingDistance);
    agent->SetRadius(settings.Radius);
    agent->SetHeight(height);
    // Tying acceleration to speed gives slow and fast kinds the same start: from rest, each needs
    // a sixth of a second to reach full speed.
    agent->SetAcceleration(settings.Speed * 6.0f);
    agent->SetAngularSpeed(540.0f);

    root->AddComponent<BlobShadow>(settings.Radius * 1.35f, 0.35f);
    auto* animation = root->AddComponent<EnemyAnimationController>(animator);
    root->AddComponent<EnemyBehaviour>(settings, EnemyBehaviour::Parts{.Model = model,
                                                                       .HealthBar = bar,
                                                                       .Animation = animation,
                                                                       .RightHandThumb = &thumb->GetTransform()});
    root->AddComponent<EnemyCooldown>();
    return root;
}

// Builds the weapon's shapes under an inactive root. The grip must stay at the origin and the
// length along +Y, because the thumb's rotation in AddLimbs is worked out for exactly that pose.
GameObject* BuildWeapon(WeaponType type, Transform* parent) {
    GameObject* root = GameObject::Create(std::string(ToString(type)), parent);
    root->SetActive(false);
    Transform* t = &root->GetTransform();
    const Color steel = Hex(0xC9CED6);
    const Color wood = Hex(0x8D5A2B);
    const Color black = Hex(0x222222);
    // Every weapon grows along +Y from its grip at the origin.
    switch (type) {
        case WeaponType::Axe:
            parts::Add(t, {Cy, wood, {0, 0.35f, 0}, {0.07f, 0.35f, 0.07f}});
            parts::Add(t, {B, steel, {0.1f, 0.62f, 0}, {0.22f, 0.2f, 0.04f}});
            break;
        case WeaponType::BaseballBit:  // a rolling pin
            // The pieces meet end to end, a cylinder reaching its Y scale above and below its
            // centre: the lower handle covers 0 to 0.16, the roller 0.16 to 0.68 and the upper
            // handle 0.68 to 0.84.
            parts::Add(t, {Cy, Hex(0xE2C08D), {0, 0.42f, 0}, {0.17f, 0.26f, 0.17f}});
            parts::Add(t, {Cy, wood, {0, 0.08f, 0}, {0.07f, 0.08f, 0.07f}});
            parts::Add(t, {Cy, wood, {0, 0.76f, 0}, {0.07f, 0.08f, 0.07f}});
            break;
        case WeaponType::Cleaver:
            parts::Add(t, {Cy, black, {0, 0.1f, 0}, {0.06f, 0.1f, 0.06f}});
            parts::Add(t, {B, steel, {0.06f, 0.38f, 0}, {0.26f, 0.36f, 0.03f}});
            // Slightly thicker than the 0.03 blade, so the dark spot shows on both faces like a
            // hole through the steel.
            parts::Add(t, {S, black, {0.13f, 0.5f, 0}, {0.05f, 0.05f, 0.04f}});
            break;
        case WeaponType::Hatchet:  // a meat tenderiser's little cousin
            parts::Add(t, {Cy, Hex(0xB23A2A), {0, 0.25f, 0}, {0.06f, 0.25f, 0.06f}});
            parts::Add(t, {B, steel, {0.07f, 0.46f, 0}, {0.16f, 0.14f, 0.04f}});
            break;
        case WeaponType::Katana:  // a long sashimi knife
            parts::Add(t, {Cy, black, {0, 0.12f, 0}, {0.05f, 0.12f, 0.05f}});
            parts::Add(t, {Cy, Hex(0xD4AF37), {0, 0.25f, 0}, {0.14f, 0.015f, 0.14f}});
            // A box reaches half its scale each way, so the blade runs from 0.26 to 1.18 and
            // starts inside the guard, leaving no gap.
            parts::Add(t, {B, steel, {0, 0.72f, 0}, {0.06f, 0.92f, 0.015f}});
            break;
        case WeaponType::Knife01:  // a chef's knife
            parts::Add(t, {Cy, black, {0, 0.1f, 0}, {0.05f, 0.1f, 0.05f}});
            parts::Add(t, {B, steel, {0.015f, 0.42f, 0}, {0.09f, 0.46f, 0.015f}});
            break;
        case WeaponType::Knife02:  // a bread knife
            parts::Add(t, {Cy, wood, {0, 0.1f, 0}, {0.05f, 0.1f, 0.05f}});
            parts::Add(t, {B, steel, {0.01f, 0.5f, 0}, {0.06f, 0.62f, 0.015f}});
            break;
        case WeaponType::ThrowingKnife02:  // a carving fork
            parts::Add(t, {Cy, black, {0, 0.1f, 0}, {0.05f, 0.1f, 0.05f}});
            // The crossbar joins the prongs to the handle: it covers 0.22 to 0.26, and both prongs
            // start at 0.25, inside it.
            parts::Add(t, {B, steel, {0, 0.24f, 0}, {0.1f, 0.04f, 0.02f}});
            parts::Add(t, {B, steel, {-0.035f, 0.42f, 0}, {0.02f, 0.34f, 0.02f}});
            parts::Add(t, {B, steel, {0.035f, 0.42f, 0}, {0.02f, 0.34f, 0.02f}});
            break;
        // No shapes: the result is an empty, inactive object. A weapon type added to the enum
        // without a case here gives the same.
        case WeaponType::None: break;
    }
    return root;
}

// Sets up the splash's emitter and its behaviour on one inactive object.
GameObject* BuildBloodSplash(Transform* parent) {
    GameObject* root = GameObject::Create("BloodSplash", parent);
    root->SetActive(false);
    ParticleSettings s;
    s.maxParticles = 24;
    // A burst of 18 fits under the limit of 24; raise the limit along with the burst.
    s.burstCount = 18;
    // This red is a default, since the spawner sets a colour after activation. The end colour's
    // zero alpha fades the droplets out, which depends on the alpha blend mode below.
    s.startColor = Color(0.8f, 0.1f, 0.1f);
    s.endColor = Color(0.5f, 0.05f, 0.05f, 0.0f);
    s.startSize = 0.2f;
    s.endSize = 0.06f;
    s.minLifetime = 0.3f;
    // Matches BloodSplashBehaviour::kLifetime, after which the splash goes back to the pool.
    // Droplets given a longer life would vanish in mid-flight unless that constant grows too.
    s.maxLifetime = 0.5f;
    s.minSpeed = 2.5f;
    s.maxSpeed = 5.5f;
    // Strong enough to turn the droplets within their short life: one leaving straight up at 5.5
    // peaks after 5.5 / 14, about 0.39 seconds.
    s.gravity = {0, -14.0f, 0};
    s.shape = ParticleShape::Hemisphere;
    s.look = ParticleLook::Sphere;
    s.blend = BlendMode::Alpha;
    root->AddComponent<ParticleEmitter>(s);
    root->AddComponent<BloodSplashBehaviour>();
    return root;
}

}  // namespace chef
