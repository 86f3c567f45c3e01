/*
 * Checks CrowdTable against a brute-force search over the same circles. Each case fills the table
 * in the order Begin, Add, Finish, then walks it with ForEachPair and ForEachNear and counts by id
 * what the callbacks receive. The callbacks get positions in the table, not ids, so results go
 * through table[k].id before they are compared. Pairs reported without overlapping are accepted; a
 * missing overlap or a repeat is a failure.
 */
#include "engine/physics/CrowdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct Circle {
    Vector2 position;
    float radius;
};

// Compares squares, so no root is needed, and strictly: two circles of radius 0.5 exactly 1 apart
// give 1 < 1 and do not overlap.
bool Overlap(const Circle& a, const Circle& b) {
    const Vector2 d = a.position - b.position;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) < r * r;
}

struct CrowdCase {
    const char* name;
    float cellSize;
    float spread;       // members lie in a square of this half-width around `center`
    Vector2 center;
    float minRadius, maxRadius;
    int count;
    int stragglers;     // pairs placed far off, so that cells share buckets
    bool onCellEdges = false;  // positions snapped to the grid lines: members on edges and corners
};

// Every pair that overlaps comes exactly once, no pair comes twice, and of two
// members in one cell the one added first comes first; a search near a circle
// reaches every member that overlaps it, once.
TEST(CrowdTable, MeetsEveryOverlappingPairOnce) {
    const CrowdCase cases[] = {
        {"dense narrow crowd", 2.0f, 12.0f, {0, 0}, 0.3f, 0.5f, 600, 0},
        {"radii up to half a cell", 2.0f, 10.0f, {0, 0}, 0.1f, 1.0f, 400, 0},
        {"wide members among narrow ones", 2.0f, 10.0f, {0, 0}, 0.2f, 2.5f, 300, 0},
        {"negative cells", 1.5f, 8.0f, {-37.3f, -90.1f}, 0.2f, 0.7f, 300, 0},
        {"stragglers fold the table", 2.0f, 8.0f, {0, 0}, 0.3f, 0.6f, 300, 40},
        {"everyone on one spot", 2.0f, 0.0f, {3, 3}, 0.5f, 0.5f, 40, 0},
        {"members on cell edges", 1.0f, 6.0f, {0, 0}, 0.5f, 0.5f, 200, 0, true},
    };
    for (const CrowdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew in each case, so a case draws the same numbers whatever cases come before
        // it.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> offset(-c.spread, c.spread), radius(c.minRadius, c.maxRadius);
        std::uniform_real_distribution<float> far(-50000.0f, 50000.0f);
        std::vector<Circle> circles;
        for (int i = 0; i < c.count; ++i) {
            Vector2 p = c.center + Vector2{offset(rng), offset(rng)};
            // With cell size 1 and spread 6 this leaves 13 by 13 = 169 points for 200 members, so
            // some must share a point and overlap.
            if (c.onCellEdges) p = glm::round(p / c.cellSize) * c.cellSize;
            circles.push_back({p, radius(rng)});
        }
        for (int i = 0; i < c.stragglers; ++i) {
            // In pairs, so that some overlap far from the crowd too.
            const Vector2 p{far(rng), far(rng)};
            circles.push_back({p, c.maxRadius});
            // The two centres are about 0.32 apart and the radii add up to 1.2, so each such pair
            // overlaps.
            circles.push_back({p + Vector2{0.3f, 0.1f}, c.maxRadius});
        }

        CrowdTable table;
        // A table built before must leave nothing behind.
        table.Begin(c.cellSize);
        // Id 99 with tag 0 is a marker: if it survived the second Begin, the count would be one
        // too high and its pairs would fail the check for tag 7.
        table.Add(99, {1, 1}, 0.5f, 0);
        table.Finish();
        table.Begin(c.cellSize);
        // The id is the index in circles, which lets the checks below go from a reported member
        // back to its circle.
        for (std::size_t i = 0; i < circles.size(); ++i)
            table.Add(static_cast<std::uint32_t>(i), circles[i].position, circles[i].radius, 7);
        table.Finish();
        ASSERT_EQ(table.Count(), circles.size());

        std::map<std::pair<std::uint32_t, std::uint32_t>, int> met;
        table.ForEachPair([&](std::uint32_t a, std::uint32_t b) {
            // A failed ASSERT leaves only this callback, not the test.
            ASSERT_NE(a, b);
            const CrowdTable::Member& ma = table[a];
            const CrowdTable::Member& mb = table[b];
            EXPECT_EQ(ma.tag, 7u);
            // The order of addition is checked only when both positions lie below NarrowCount.
            if (a < table.NarrowCount() && b < table.NarrowCount() && ma.x == mb.x && ma.z == mb.z) {
                EXPECT_LT(ma.id, mb.id) << "in one cell, the member added first comes first";
            }
            // The smaller id goes first, so a pair reported both ways round counts as two under
            // one key, and the lookup with i < j finds it.
            ++met[{std::min(ma.id, mb.id), std::max(ma.id, mb.id)}];
        });
        int overlapping = 0;
        for (std::uint32_t i = 0; i < circles.size(); ++i)
            for (std::uint32_t j = i + 1; j < circles.size(); ++j) {
                if (!Overlap(circles[i], circles[j])) continue;
                ++overlapping;
                EXPECT_EQ(met.count({i, j}), 1u) << "pair " << i << "," << j << " is met";
            }
        // Without an overlapping pair in the case, the checks above would pass with nothing
        // tested.
        EXPECT_GT(overlapping, 0);
        for (const auto& [pair, times] : met) EXPECT_EQ(times, 1) << "pair " << pair.first << "," << pair.second;

        for (int q = 0; q < 20; ++q) {
            // The probe's radius grows from 0.2 to 2.1 over the 20 searches, from well inside one
            // cell to wider than a cell.
            const Circle probe{c.center + Vector2{offset(rng), offset(rng)}, 0.2f + 0.1f * static_cast<float>(q)};
            std::map<std::uint32_t, int> near;
            table.ForEachNear(probe.position, probe.radius, [&](std::uint32_t k) { ++near[table[k].id]; });
            for (std::uint32_t i = 0; i < circles.size(); ++i)
                if (Overlap(probe, circles[i])) {
                    EXPECT_EQ(near.count(i), 1u) << "member " << i << " is near";
                }
            for (const auto& [id, times] : near) EXPECT_EQ(times, 1) << "member " << id;
        }
    }
}

TEST(CrowdTable, EmptyTableMeetsNothing) {
    CrowdTable table;
    table.Begin(2.0f);
    table.Finish();
    int calls = 0;
    table.ForEachPair([&](std::uint32_t, std::uint32_t) { ++calls; });
    table.ForEachNear({0, 0}, 5.0f, [&](std::uint32_t) { ++calls; });
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(calls, 0);
}

}  // namespace
