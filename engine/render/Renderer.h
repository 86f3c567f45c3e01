#pragma once
// engine/render: the only part of the engine that needs a display. A retained-mode
// renderer fed once per frame by the scene: instanced meshes under a sky gradient,
// effects (particles, trails, world text) and a 2D layer for the UI, all batched.
// Depends on engine/core's math and log only; knows nothing of scene objects.
//
// Frame:  renderer.BeginFrame(camera);  ...Draw* calls...;  renderer.EndFrame();
//         [renderer.SaveScreenshot(path);]  window.Present();
// 3D draws go to the scene (at the window's render scale); 2D draws go on top at full
// resolution in the order they were made. Every Draw* call copies what it needs, so
// arguments may be temporaries. No call allocates once buffers have grown to the
// frame's size.

#include "engine/render/Camera.h"
#include "engine/render/FontCache.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteImages.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiBatch.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Window;
class GlProgram;

struct RendererSettings {
    std::string fontPath;      // regular face; DejaVuSans from fonts-dejavu-core when empty or missing
    std::string boldFontPath;  // bold face; DejaVuSans-Bold likewise
};

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int batches = 0;
    int uiVertices = 0;
};

// A texture made by the program (icons drawn by code), for DrawImage.
enum class TextureId : std::uint32_t { None = 0 };

class Renderer;

struct RendererCreateResult {
    std::unique_ptr<Renderer> renderer;
    std::string error;
    explicit operator bool() const { return renderer != nullptr; }
};

class Renderer {
public:
    // The window's GL context must be current; the renderer must be destroyed before the
    // window. A missing font only disables text (logged), it does not fail creation.
    static RendererCreateResult Create(Window& window, const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- frame ---------------------------------------------------------------------
    // A camera aspect <= 0 is replaced by the window's.
    void BeginFrame(const Camera& camera);
    // Draws everything submitted since BeginFrame into the window's back buffer.
    void EndFrame();
    const Camera& FrameCamera() const { return _camera; }
    // Drawable pixels of the window: the 2D layer's coordinate space.
    Vector2 ScreenSize() const;
    const RenderStats& Stats() const { return _stats; }

    // --- world settings (kept until changed) ------------------------------------------
    void SetSky(const SkyGradient& sky) { _sky = sky; }
    const SkyGradient& Sky() const { return _sky; }
    void SetLight(const LightSettings& light) { _light = light; }
    const LightSettings& Light() const { return _light; }

    // --- meshes ------------------------------------------------------------------------
    // Uploads a custom mesh; the id stays valid for the renderer's life.
    MeshId CreateMesh(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    MeshId CreateMesh(const MeshData& mesh) { return CreateMesh(mesh.vertices, mesh.indices); }
    // One instance of a mesh; instances sharing mesh and flags are drawn in one call.
    void DrawMesh(MeshId mesh, const Matrix4& model, const Color& color, MaterialFlags flags = MaterialFlags::None);
    // A soft dark disc lying on the ground under a character.
    void DrawBlobShadow(const Vector3& groundPosition, float radius, float opacity = 0.35f);

    // --- effects -----------------------------------------------------------------------
    void DrawParticles(const ParticleSystem& particles);
    void DrawTrail(const TrailRenderer& trail);
    // Camera-facing text centred on worldPos; worldHeight is the font size in world units.
    // Drawn over the scene (no depth test), so damage numbers stay readable in a crowd.
    void DrawTextWorld(std::string_view text, const Vector3& worldPos, float worldHeight, const Color& color,
                       FontWeight weight = FontWeight::Bold);

    // --- 2D layer (drawable pixels, origin top-left) --------------------------------------
    void DrawRect(const Rect& rect, const Color& color);
    void DrawRoundedRect(const Rect& rect, float radius, const Color& color);
    void DrawCircle(const Vector2& centre, float radius, const Color& color);
    void DrawRing(const Vector2& centre, float radius, float thickness, const Color& color);
    // Radial gauge: fill 0..1 of an annulus (innerRadius 0: a pie) from startDegrees
    // (0 = up), clockwise unless told otherwise.
    void DrawRadialFill(const Vector2& centre, float outerRadius, float innerRadius, float fill, const Color& color,
                        float startDegrees = 0.0f, bool clockwise = true);
    // The left `fill` fraction of a (rounded) bar.
    void DrawHorizontalFill(const Rect& rect, float fill, const Color& color, float radius = 0.0f);
    void DrawSprite(SpriteId sprite, const Rect& rect, const Color& tint = Color::White(), float rotationDegrees = 0.0f);
    // Creates a texture from RGBA8 rows (top row first), for icons drawn by code.
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba);
    void DrawImage(TextureId texture, const Rect& rect, const Color& tint = Color::White(), const UvRect& uv = {});
    // Text anchored at (x, y) by `align` (TopLeft: x, y is the top-left of the first line).
    // '\n' starts a new line. Size is the font size in pixels.
    void DrawText2D(std::string_view text, float x, float y, float sizePx, const Color& color,
                    TextAlign align = TextAlign::TopLeft, FontWeight weight = FontWeight::Regular);
    // Width and height of the text block DrawText2D would draw.
    Vector2 MeasureText(std::string_view text, float sizePx, FontWeight weight = FontWeight::Regular);
    FontMetrics TextMetrics(float sizePx, FontWeight weight = FontWeight::Regular);
    bool HasFont() const { return _fonts.HasFont(); }
    // Scissor for later 2D draws (nested clips intersect). Balanced by PopClipRect.
    void PushClipRect(const Rect& rect);
    void PopClipRect();

    // --- screenshots -------------------------------------------------------------------
    // Writes the back buffer as PNG. Call after EndFrame and before Window::Present.
    bool SaveScreenshot(const std::string& path);

private:
    explicit Renderer(Window& window);
    bool Init(const RendererSettings& settings, std::string& error);

    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct Instance {
        float model[16];
        Color color;
    };
    struct Batch {
        std::uint16_t mesh = 0;
        std::uint8_t flags = 0;
        std::uint64_t frame = 0;
        std::vector<Instance> instances;
    };
    struct EffectCommand {
        std::uint32_t texture;
        BlendMode blend;
        std::uint32_t firstIndex, indexCount;
    };

    int BatchFor(std::uint16_t mesh, std::uint8_t flags);
    // Indexes the last `vertexCount` effect vertices as quads (4 per quad, or 2 per step of
    // a strip) and files them under a command.
    void AddEffectGeometry(std::vector<EffectCommand>& list, std::uint32_t texture, BlendMode blend,
                           std::uint32_t firstVertex, int vertexCount, bool strip);
    void EnsureSceneTarget(int width, int height);
    void DrawSky();
    void DrawBatches();
    void DrawEffects(bool overlay);
    void DrawUi();
    void SetMeshVariant(std::uint8_t flags);

    Window& _window;
    Camera _camera;
    Matrix4 _viewProj{1.0f};
    SkyGradient _sky;
    LightSettings _light;
    RenderStats _stats;
    std::uint64_t _frame = 0;
    bool _inFrame = false;

    std::unique_ptr<GlProgram> _meshProgram, _skyProgram, _upscaleProgram, _effectProgram, _uiProgram;
    std::vector<GpuMesh> _meshes;
    std::vector<Batch> _batches;
    std::vector<int> _batchOf;  // mesh * kMaterialVariantCount + flags -> batch index, or -1
    std::vector<int> _active;   // batches used this frame
    unsigned _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;

    // World-space effects (trails, world text) in one vertex stream.
    std::vector<EffectVertex> _effectVertices;
    std::vector<std::uint32_t> _effectIndices;
    std::vector<EffectCommand> _effectCommands;   // depth-tested (trails)
    std::vector<EffectCommand> _overlayCommands;  // over the scene (world text)
    unsigned _effectVao = 0, _effectVbo = 0, _effectIbo = 0;
    std::size_t _effectVboCapacity = 0, _effectIboCapacity = 0;

    UiBatch _ui;
    unsigned _uiVao = 0, _uiVbo = 0, _uiIbo = 0;
    std::size_t _uiVboCapacity = 0, _uiIboCapacity = 0;

    FontCache _fonts;
    SpriteAtlasImage _spriteAtlas;  // pixels freed after upload; UVs kept
    unsigned _spriteTexture = 0;
    unsigned _whiteTexture = 0;
    std::vector<unsigned> _textures;  // made by CreateTexture

    unsigned _emptyVao = 0;  // the sky's attribute-less draw
    unsigned _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;  // colour is a texture, depth a renderbuffer
    int _sceneWidth = 0, _sceneHeight = 0;
    bool _useSceneTarget = false;
};

}  // namespace engine
