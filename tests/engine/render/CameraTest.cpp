/*
 * Checks that projecting world points to the screen and casting rays back from screen points are
 * inverse operations. The first test fixes the conventions with hand-computed points, the second
 * feeds ray points back through the projection, and the third takes a screen ray on to a plane
 * intersection. Depth is returned in z as a distance in front of the camera, so its sign matters
 * as much as x and y.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
const Vector2 kScreen{1280, 720};
}

TEST(Camera, WorldToScreenFollowsTheAxes) {
    Camera cam{.position = {0, 0, 0}, .verticalFov = 60, .aspect = kScreen.x / kScreen.y};
    Vector3 ahead = cam.WorldToScreen({0, 0, 10}, kScreen);
    EXPECT_NEAR(ahead.x, 640, 1e-3);
    EXPECT_NEAR(ahead.y, 360, 1e-3);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // +X is to the right, +Y is up (smaller screen y), and a point behind has negative depth.
    EXPECT_GT(cam.WorldToScreen({1, 0, 10}, kScreen).x, 640);
    EXPECT_LT(cam.WorldToScreen({0, 1, 10}, kScreen).y, 360);
    EXPECT_LT(cam.WorldToScreen({0, 0, -5}, kScreen).z, 0);
    // At the top edge of the field of view a point lands on the screen's top row.
    float halfHeight = 10.0f * std::tan(30.0f * math::kDeg2Rad);
    // With a 60 degree vertical field of view, half is 30, so at depth 10 the top edge lies at 10
    // * tan(30°), about 5.77.
    EXPECT_NEAR(cam.WorldToScreen({0, halfHeight, 10}, kScreen).y, 0, 1e-2);
}

TEST(Camera, ScreenToRayAndWorldToScreenRoundTrip) {
    Camera cams[] = {
        {.position = {0, 0, 0}, .aspect = 16.0f / 9.0f},
        {.position = {3, 12, -10}, .rotation = math::LookRotation({0.2f, -0.8f, 1}), .verticalFov = 45, .aspect = 16.0f / 9.0f},
        {.position = {-5, 2, 7}, .rotation = math::Euler(10, 135, 5), .verticalFov = 70, .near = 0.3f, .far = 50, .aspect = 1.3f},
    };
    const Vector2 points[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 600}, {1000, 50}};
    for (const Camera& cam : cams) {
        for (Vector2 p : points) {
            Ray ray = cam.ScreenToRay(p, kScreen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(ray.direction, cam.Forward()), 0.0f);
            // Screen position must not depend on how far along the ray the point lies, so one
            // pixel is tried at three distances.
            for (float distance : {1.0f, 8.0f, 30.0f}) {
                Vector3 back = cam.WorldToScreen(ray.GetPoint(distance), kScreen);
                EXPECT_NEAR(back.x, p.x, 0.05f);
                EXPECT_NEAR(back.y, p.y, 0.05f);
                EXPECT_GT(back.z, 0.0f);
            }
        }
    }
}

TEST(Camera, RayMeetsTheGroundPlane) {
    Camera cam{.position = {0, 10, -10}, .rotation = math::LookRotation({0, -1, 1}), .aspect = 16.0f / 9.0f};
    Vector3 hit;
    // The view drops one unit for each unit forward, so from (0, 10, -10) the centre ray reaches y
    // = 0 at the origin.
    ASSERT_TRUE(cam.ScreenToRay({640, 360}, kScreen).IntersectPlaneY(0, hit));
    EXPECT_NEAR(hit.x, 0, 1e-3);
    EXPECT_NEAR(hit.y, 0, 1e-5);
    EXPECT_NEAR(hit.z, 0, 1e-3);
    // Looking up, or along the plane, never meets it.
    EXPECT_FALSE((Ray{{0, 1, 0}, {0, 1, 0}}).IntersectPlaneY(0, hit));
    EXPECT_FALSE((Ray{{0, 1, 0}, {1, 0, 0}}).IntersectPlaneY(0, hit));
}
