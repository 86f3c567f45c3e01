/*
 * Owns the renderer's GL objects and draws what was queued during a frame. Create runs Init once
 * to build the shader programs, meshes, streams and textures, which needs a current GL context.
 * BeginFrame then empties the queues and fixes the camera, and EndFrame draws in a set order: sky,
 * mesh batches, effects, an upscale if the scene has its own size, then the UI. The scene may go
 * through an offscreen target, while the UI is drawn straight to the window at drawable size.
 */
#include "engine/render/Renderer.h"

#include "engine/core/LogSink.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RendererInternal.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

Renderer::Renderer(Window& window) : _window(window) {}

RendererCreateResult Renderer::Create(Window& window, const RendererSettings& settings) {
    std::unique_ptr<Renderer> r(new Renderer(window));
    std::string error;
    // On failure the local unique_ptr destroys the partly built renderer, so the destructor also
    // has to cope with an Init that stopped halfway.
    if (!r->Init(settings, error)) return {nullptr, "renderer: " + error};
    return {std::move(r), {}};
}

bool Renderer::Init(const RendererSettings& settings, std::string& error) {
    _meshProgram = std::make_unique<GlProgram>();
    _skyProgram = std::make_unique<GlProgram>();
    _upscaleProgram = std::make_unique<GlProgram>();
    _effectProgram = std::make_unique<GlProgram>();
    _uiProgram = std::make_unique<GlProgram>();
    // The chain stops at the first program that fails to build. The upscale pass reuses the sky's
    // vertex shader, since both draw three vertices without any vertex buffer.
    if (!_meshProgram->Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !_skyProgram->Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !_upscaleProgram->Build("upscale", shaders::kSkyVertex, shaders::kUpscaleFragment, error) ||
        !_effectProgram->Build("effect", shaders::kEffectVertex, shaders::kEffectFragment, error) ||
        !_uiProgram->Build("ui", shaders::kUiVertex, shaders::kUiFragment, error))
        return false;

    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes. The sky and upscale passes bind this one.
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceBuffer);
    // The built-ins must be the first meshes created, in enum order: an id is an index into
    // _meshes, so this is what makes MeshId::Box find the box and gives custom meshes ids from
    // BuiltinCount upwards.
    for (int i = 0; i < static_cast<int>(MeshId::BuiltinCount); ++i) CreateMesh(meshes::Build(static_cast<MeshId>(i)));

    // Effect and UI streams: fixed attribute layouts over buffers refilled each frame.
    auto makeStream = [](unsigned& vao, unsigned& vbo, unsigned& ibo, int positionSize, std::size_t stride,
                         std::size_t uvOffset, std::size_t colorOffset) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertex array records the index buffer binding, and each attribute pointer records
        // the array buffer bound at that moment, so both buffers are bound before the pointers are
        // set.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), gl::Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), gl::Offset(uvOffset));
        glEnableVertexAttribArray(2);
        // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0. PackColor puts red in
        // the low byte, which comes first in memory on a little-endian machine.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride), gl::Offset(colorOffset));
        glBindVertexArray(0);
    };
    makeStream(_effectVao, _effectVbo, _effectIbo, 3, sizeof(EffectVertex), offsetof(EffectVertex, uv),
               offsetof(EffectVertex, color));
    makeStream(_uiVao, _uiVbo, _uiIbo, 2, sizeof(UiVertex), offsetof(UiVertex, uv), offsetof(UiVertex, color));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // CreateTexture also lists this texture in _textures, so the destructor frees it with the
    // others.
    _whiteTexture = static_cast<unsigned>(CreateTexture(1, 1, white));

    _spriteAtlas = BuildSpriteAtlas(128);
    glGenTextures(1, &_spriteTexture);
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _spriteAtlas.width, _spriteAtlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 _spriteAtlas.rgba.data());
    // Level 4 of a 128 pixel cell is 128 / 16 = 8 pixels wide. The limit is set before the mipmaps
    // are generated, so no smaller levels are built and neighbouring sprites do not blend
    // together.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 4);  // the cells' margins hold down to 8x8
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL holds its own copy by now, and clear alone would keep the memory. The atlas's other
    // fields stay in use: BeginFrame reads whiteUv.
    _spriteAtlas.rgba.clear();
    _spriteAtlas.rgba.shrink_to_fit();

    std::string fontMessage;
    // A font failure is only logged; Init carries on and can still succeed.
    if (_fonts.Init(settings.fontPath, settings.boldFontPath, fontMessage)) LogSink::Info("Renderer: " + fontMessage);
    else LogSink::Error("Renderer: " + fontMessage);

    GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "GL error " + std::to_string(glError) + " while setting up";
        return false;
    }
    return true;
}

// Needs the GL context still current. The sprite and scene textures are not in _textures and are
// deleted on their own. The array deletes need no checks, because GL ignores names that are zero.
Renderer::~Renderer() {
    for (GpuMesh& m : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    unsigned vaos[] = {_effectVao, _uiVao, _emptyVao};
    glDeleteVertexArrays(3, vaos);
    unsigned buffers[] = {_instanceBuffer, _effectVbo, _effectIbo, _uiVbo, _uiIbo};
    glDeleteBuffers(5, buffers);
    if (!_textures.empty()) glDeleteTextures(static_cast<GLsizei>(_textures.size()), _textures.data());
    if (_spriteTexture) glDeleteTextures(1, &_spriteTexture);
    if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
    if (_sceneColor) glDeleteTextures(1, &_sceneColor);
    if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
}

MeshId Renderer::CreateMesh(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), gl::Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), gl::Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), gl::Offset(offsetof(Vertex, uv)));
    // Instance attributes: the pointers are set per batch (they carry the batch's offset).
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 advances these attributes once per instance instead of once per vertex. The
        // vertex array stores it, so it is set only here.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
    _meshes.push_back(m);
    // Adds one slot per material variant for the new mesh, set to -1, and leaves the slots of
    // earlier meshes as they are. After the nine built-ins the table holds 9 * 64 = 576 entries.
    _batchOf.resize(_meshes.size() * kMaterialVariantCount, -1);
    return static_cast<MeshId>(_meshes.size() - 1);
}

// The returned id is the GL texture name itself. Empty sizes or null pixels give TextureId::None
// and create nothing; otherwise the renderer keeps the texture until it is destroyed.
TextureId Renderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return TextureId::None;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps, and this texture has none, so it would count
    // as incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _textures.push_back(t);
    return static_cast<TextureId>(t);
}

Vector2 Renderer::ScreenSize() const {
    return {static_cast<float>(_window.DrawableWidth()), static_cast<float>(_window.DrawableHeight())};
}

void Renderer::BeginFrame(const Camera& camera) {
    ++_frame;
    _inFrame = true;
    _camera = camera;
    // Written as a negation so that a NaN aspect is replaced too, not just zero or a negative one.
    // Only the renderer's copy of the camera changes.
    if (!(_camera.aspect > 0))
        _camera.aspect = static_cast<float>(_window.SceneWidth()) / static_cast<float>(_window.SceneHeight());
    _viewProj = _camera.ViewProjection();
    _active.clear();
    _effectVertices.clear();
    _effectIndices.clear();
    _effectCommands.clear();
    _overlayCommands.clear();
    _ui.Reset(_spriteTexture, _spriteAtlas.whiteUv);
}

void Renderer::EnsureSceneTarget(int width, int height) {
    // The storage is rebuilt only when the size changes; a resize keeps the same GL names and
    // gives them new storage.
    if (_sceneFbo && width == _sceneWidth && height == _sceneHeight) return;
    if (!_sceneFbo) {
        glGenFramebuffers(1, &_sceneFbo);
        glGenTextures(1, &_sceneColor);
        glGenRenderbuffers(1, &_sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, _sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogSink::Warning("Renderer: the scaled scene target is incomplete; drawing at full resolution");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &_sceneFbo);
        _sceneFbo = 0;
        return;
    }
    _sceneWidth = width;
    _sceneHeight = height;
}

void Renderer::DrawSky() {
    _skyProgram->Use();
    Matrix4 inv = glm::inverse(_viewProj);
    glUniformMatrix4fv(_skyProgram->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(_skyProgram->Uniform("uCameraPos"), _camera.position.x, _camera.position.y, _camera.position.z);
    auto set = [&](const char* name, const Color& c) { glUniform3f(_skyProgram->Uniform(name), c.r, c.g, c.b); };
    set("uTop", _sky.top);
    set("uHorizon", _sky.horizon);
    set("uBottom", _sky.bottom);
    // With depth test and depth writes off, the sky fills the background and leaves the cleared
    // depth as it was, so the scene can draw over it at any distance.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
}

void Renderer::EndFrame() {
    // Without a matching BeginFrame this does nothing, so a second EndFrame does not draw the same
    // queues again.
    if (!_inFrame) return;
    _inFrame = false;
    _stats = {};
    _fonts.Upload();

    int drawW = _window.DrawableWidth(), drawH = _window.DrawableHeight();
    int sceneW = _window.SceneWidth(), sceneH = _window.SceneHeight();
    // With a 1920 x 1080 window and a 1280 x 720 scene the offscreen target is used; with equal
    // sizes the scene goes straight to the window and the extra pass is saved.
    _useSceneTarget = sceneW != drawW || sceneH != drawH;
    if (_useSceneTarget) {
        EnsureSceneTarget(sceneW, sceneH);
        // EnsureSceneTarget leaves _sceneFbo at 0 when the target cannot be used, and the scene
        // then falls back to the window at drawable size.
        _useSceneTarget = _sceneFbo != 0;
    }
    if (!_useSceneTarget) sceneW = drawW, sceneH = drawH;
    glBindFramebuffer(GL_FRAMEBUFFER, _useSceneTarget ? _sceneFbo : 0);
    glViewport(0, 0, sceneW, sceneH);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor box. DrawSky turns depth writes off, so without
    // this reset the depth clear could be skipped.
    glDepthMask(GL_TRUE);
    glClearColor(_sky.horizon.r, _sky.horizon.g, _sky.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    DrawSky();
    DrawBatches();
    DrawEffects(false);
    DrawEffects(true);

    // The scene viewport may be smaller than the window; both the upscale and the UI need the full
    // drawable area.
    glViewport(0, 0, drawW, drawH);
    if (_useSceneTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _upscaleProgram->Use();
        glUniform1i(_upscaleProgram->Uniform("uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _sceneColor);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_stats.drawCalls;
    }
    // Drawn after the upscale, so text and sprites keep the window's full resolution whatever the
    // scene size.
    DrawUi();
    glBindVertexArray(0);
    // A state mistake shows up in the first frames; checking every frame would cost a sync
    // on some drivers.
    if (_frame <= 2) {
        GLenum e = glGetError();
        if (e != GL_NO_ERROR) LogSink::Warning("Renderer: GL error " + std::to_string(e) + " in frame " + std::to_string(_frame));
    }
}

}  // namespace engine
