// CPU cost of feeding the renderer a crowd: 2000 mesh instances per frame. Runs on an
// offscreen GL context (EGL + a software driver will do); skipped when none can be made.
//   ./bench/chef-bench --benchmark_filter=Render

#if CHEF_BENCH_RENDER

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kInstances = 2000;

struct RenderContext {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

RenderContext& Context() {
    static RenderContext ctx = [] {
        RenderContext c;
        // Offscreen unless the caller picked a driver: a benchmark should not pop up windows.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        WindowCreateResult w = Window::Create({.title = "chef-bench", .width = 160, .height = 90, .resizable = false,
                                               .vsync = false, .videoDriver = driver && *driver ? "" : "offscreen"});
        if (!w) {
            c.error = w.error;
            return c;
        }
        RendererCreateResult r = Renderer::Create(*w.window);
        if (!r) {
            c.error = r.error;
            return c;
        }
        c.window = std::move(w.window);
        c.renderer = std::move(r.renderer);
        return c;
    }();
    return ctx;
}

// A crowd like the game's: a few meshes, lit and blended variants, varied transforms.
struct Crowd {
    std::vector<Matrix4> models;
    std::vector<Color> colors;
    Crowd() {
        for (int i = 0; i < kInstances; ++i) {
            Vector3 p{static_cast<float>(i % 50) - 25.0f, 0.5f, static_cast<float>(i / 50)};
            models.push_back(glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(math::Euler(0, static_cast<float>(i) * 7.0f, 0)));
            colors.push_back(Color(0.2f + 0.001f * static_cast<float>(i % 500), 0.5f, 0.8f, 1.0f));
        }
    }
};

const MeshId kMeshes[] = {MeshId::Sphere, MeshId::Capsule, MeshId::Box, MeshId::Cone};
const MaterialFlags kFlags[] = {MaterialFlags::None, MaterialFlags::None, MaterialFlags::None, MaterialFlags::Transparent};

Camera BenchCamera() {
    Camera cam{.position = {0, 20, -20}, .aspect = 16.0f / 9.0f};
    cam.rotation = math::LookRotation({0, -1, 1});
    return cam;
}

void BM_RenderSubmit2000(benchmark::State& state) {
    RenderContext& ctx = Context();
    if (!ctx.renderer) {
        state.SkipWithError(("no GL context: " + ctx.error).c_str());
        return;
    }
    static const Crowd crowd;
    Renderer& r = *ctx.renderer;
    Camera cam = BenchCamera();
    for (auto _ : state) {
        r.BeginFrame(cam);
        for (int i = 0; i < kInstances; ++i)
            r.DrawMesh(kMeshes[i & 3], crowd.models[static_cast<std::size_t>(i)], crowd.colors[static_cast<std::size_t>(i)], kFlags[(i >> 2) & 3]);
        benchmark::ClobberMemory();
    }
    r.EndFrame();
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_RenderSubmit2000);

// Submission plus EndFrame (instance upload and the draw calls) and the buffer swap, on a
// tiny window so that rasterising in a software driver stays a small part of it.
void BM_RenderFrame2000(benchmark::State& state) {
    RenderContext& ctx = Context();
    if (!ctx.renderer) {
        state.SkipWithError(("no GL context: " + ctx.error).c_str());
        return;
    }
    static const Crowd crowd;
    Renderer& r = *ctx.renderer;
    Camera cam = BenchCamera();
    for (auto _ : state) {
        r.BeginFrame(cam);
        for (int i = 0; i < kInstances; ++i)
            r.DrawMesh(kMeshes[i & 3], crowd.models[static_cast<std::size_t>(i)], crowd.colors[static_cast<std::size_t>(i)], kFlags[(i >> 2) & 3]);
        r.EndFrame();
        ctx.window->Present();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
    state.counters["draw_calls"] = r.Stats().drawCalls;
}
BENCHMARK(BM_RenderFrame2000)->Unit(benchmark::kMicrosecond);

// The floor for submission: copying the same matrices and colours into a buffer.
void BM_RenderSubmitBaselineCopy2000(benchmark::State& state) {
    static const Crowd crowd;
    struct Item {
        float model[16];
        Color color;
    };
    std::vector<Item> out;
    out.reserve(kInstances);
    for (auto _ : state) {
        out.clear();
        for (int i = 0; i < kInstances; ++i) {
            out.emplace_back();
            std::memcpy(out.back().model, &crowd.models[static_cast<std::size_t>(i)][0][0], sizeof(Item::model));
            out.back().color = crowd.colors[static_cast<std::size_t>(i)];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_RenderSubmitBaselineCopy2000);

}  // namespace

#endif  // CHEF_BENCH_RENDER
