// The 3D half of the renderer: instance batching, mesh passes and world-space effects.

#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererInternal.h"
#include "engine/render/Window.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Records the frame's meshes, particles, trails and world text on the CPU, then uploads and draws
// them in batches. Mesh instances gather in batches keyed by mesh and flags; these outlive the
// frame, are emptied on their first use in a new one and are listed in _active for DrawBatches.
// Trails and world text share one vertex and index stream, split into a depth-tested and an
// overlay command list. When both lists hold commands, DrawEffects(false) must run before
// DrawEffects(true), because it makes the upload for both.
constexpr std::uint8_t kFlagMask = kMaterialVariantCount - 1;

// Draw order: opaque, then alpha-blended, then additive; within a pass by mesh.
int PassOf(std::uint8_t flags) {
    // Additive is tested first, so flags holding both Additive and Transparent land in pass 2.
    if (flags & static_cast<std::uint8_t>(MaterialFlags::Additive)) return 2;
    if (flags & static_cast<std::uint8_t>(MaterialFlags::Transparent)) return 1;
    return 0;
}

constexpr int kWorldTextAtlasSize = 64;  // pixels; world text is scaled from this size

}  // namespace

// Returns an index rather than a reference because a later call may grow _batches and move its
// elements. The caller must pass a mesh that has slots in _batchOf.
int Renderer::BatchFor(std::uint16_t mesh, std::uint8_t flags) {
    // Each mesh owns a run of kMaterialVariantCount slots, so flags must stay below that count or
    // the key would land in the next mesh's run.
    std::size_t key = static_cast<std::size_t>(mesh) * kMaterialVariantCount + flags;
    int& slot = _batchOf[key];
    if (slot < 0) {
        slot = static_cast<int>(_batches.size());
        Batch b;
        b.mesh = mesh;
        b.flags = flags;
        _batches.push_back(std::move(b));
    }
    Batch& b = _batches[static_cast<std::size_t>(slot)];
    // Batches are emptied lazily: the first use in a frame clears the old instances, keeping their
    // capacity, and enters the batch in _active exactly once. A new batch carries frame 0, so
    // _frame must be past 0 for it to be entered.
    if (b.frame != _frame) {
        b.frame = _frame;
        b.instances.clear();
        _active.push_back(slot);
    }
    return slot;
}

// Ignored outside a frame and for a mesh id that was never created. Masking the flags keeps
// BatchFor's key inside the mesh's own slots.
void Renderer::DrawMesh(MeshId mesh, const Matrix4& model, const Color& color, MaterialFlags flags) {
    auto m = static_cast<std::uint16_t>(mesh);
    if (!_inFrame || m >= _meshes.size()) return;
    Batch& b = _batches[static_cast<std::size_t>(BatchFor(m, static_cast<std::uint8_t>(flags) & kFlagMask))];
    b.instances.emplace_back();
    Instance& inst = b.instances.back();
    // Both sides are 16 floats in column order, which is what the four vec4 attributes in
    // DrawBatches read back.
    std::memcpy(inst.model, glm::value_ptr(model), sizeof inst.model);
    inst.color = color;
}

void Renderer::DrawBlobShadow(const Vector3& groundPosition, float radius, float opacity) {
    // Slightly above the ground; depth writes are off for blended passes, so nothing fights it.
    Matrix4 model = glm::translate(Matrix4(1.0f), groundPosition + Vector3{0, 0.02f, 0}) *
                    glm::scale(Matrix4(1.0f), Vector3{2 * radius, 1, 2 * radius});
    // The scale above is the diameter, so a radius of 1.5 stretches the disc by 3 in x and z.
    // Going through DrawMesh batches all shadows of the frame together and gives them its frame
    // check.
    DrawMesh(MeshId::Disc, model, Color(0, 0, 0, opacity),
             MaterialFlags::Unlit | MaterialFlags::Transparent | MaterialFlags::SoftCircle);
}

// Soft quads share one flag set, so their batch is looked up once and filled directly. Spheres and
// boxes go through DrawMesh one by one, since each particle's alpha may choose a different batch.
void Renderer::DrawParticles(const ParticleSystem& system) {
    if (!_inFrame || system.Count() == 0) return;
    const ParticleSettings& s = system.Settings();
    MaterialFlags blend = s.blend == BlendMode::Additive ? MaterialFlags::Additive : MaterialFlags::Transparent;
    const Particle* p = system.Particles();
    int n = system.Count();
    if (s.look == ParticleLook::SoftQuad) {
        MaterialFlags flags = blend | MaterialFlags::Unlit | MaterialFlags::SoftCircle | MaterialFlags::DoubleSided;
        // This reference stays valid through the loop because nothing in it calls BatchFor, which
        // could move the batches.
        Batch& b = _batches[static_cast<std::size_t>(BatchFor(static_cast<std::uint16_t>(MeshId::Quad), static_cast<std::uint8_t>(flags)))];
        Vector3 right = _camera.Right(), up = _camera.Up(), fwd = _camera.Forward();
        for (int i = 0; i < n; ++i) {
            // The billboard matrix is written out directly: the camera's axes scaled by the size.
            b.instances.emplace_back();
            Instance& inst = b.instances.back();
            float sz = p[i].size;
            float* m = inst.model;
            m[0] = right.x * sz, m[1] = right.y * sz, m[2] = right.z * sz, m[3] = 0;
            m[4] = up.x * sz, m[5] = up.y * sz, m[6] = up.z * sz, m[7] = 0;
            m[8] = fwd.x * sz, m[9] = fwd.y * sz, m[10] = fwd.z * sz, m[11] = 0;
            m[12] = p[i].position.x, m[13] = p[i].position.y, m[14] = p[i].position.z, m[15] = 1;
            inst.color = p[i].color;
        }
        return;
    }
    MeshId mesh = s.look == ParticleLook::Sphere ? MeshId::Sphere : MeshId::Box;
    for (int i = 0; i < n; ++i) {
        float sz = p[i].size;
        // The arguments run column by column: a uniform scale on the diagonal, then the position
        // as the last column.
        Matrix4 model(sz, 0, 0, 0, 0, sz, 0, 0, 0, 0, sz, 0, p[i].position.x, p[i].position.y, p[i].position.z, 1);
        // The condition groups as (alpha below 0.999 or additive). With alpha blending, a particle
        // at alpha 1 is drawn opaque and writes depth, while one at 0.5 goes to the transparent
        // pass. Additive systems stay additive at any alpha.
        MaterialFlags flags = p[i].color.a < 0.999f || s.blend == BlendMode::Additive ? blend : MaterialFlags::None;
        DrawMesh(mesh, model, p[i].color, flags);
    }
}

void Renderer::AddEffectGeometry(std::vector<EffectCommand>& list, std::uint32_t texture, BlendMode blend,
                                 std::uint32_t firstVertex, int vertexCount, bool strip) {
    std::uint32_t firstIndex = static_cast<std::uint32_t>(_effectIndices.size());
    auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        _effectIndices.insert(_effectIndices.end(), {a, b, c, a, c, d});
    };
    if (strip) {
        // Strip vertices come in pairs, and each further pair closes one quad with the pair before
        // it: 6 vertices give quads at i = 0 and 2, so 12 indices. Fewer than 4 give none. The
        // order v, v+1, v+3, v+2 walks round the quad's edge instead of crossing it.
        for (std::uint32_t i = 0; i + 3 < static_cast<std::uint32_t>(vertexCount); i += 2) {
            std::uint32_t v = firstVertex + i;
            quad(v, v + 1, v + 3, v + 2);
        }
    } else {
        for (std::uint32_t i = 0; i + 3 < static_cast<std::uint32_t>(vertexCount); i += 4) {
            std::uint32_t v = firstVertex + i;
            quad(v, v + 1, v + 2, v + 3);
        }
    }
    std::uint32_t count = static_cast<std::uint32_t>(_effectIndices.size()) - firstIndex;
    if (count == 0) return;
    // Extends the previous command when texture and blend match and its indices end where the new
    // ones begin. The last test matters because both lists draw on the same index array: if the
    // other list added geometry in between, a merged range would include it.
    if (!list.empty() && list.back().texture == texture && list.back().blend == blend &&
        list.back().firstIndex + list.back().indexCount == firstIndex) {
        list.back().indexCount += count;
        return;
    }
    list.push_back({texture, blend, firstIndex, count});
}

// Reserves room for the longest possible ribbon, lets BuildRibbon write straight into the shared
// stream, then cuts the stream back to what was written. The data pointer must be taken after the
// resize, which may move the storage.
void Renderer::DrawTrail(const TrailRenderer& trail) {
    if (!_inFrame || !trail.IsVisible()) return;
    std::size_t first = _effectVertices.size();
    _effectVertices.resize(first + static_cast<std::size_t>(trail.MaxRibbonVertices()));
    int written = trail.BuildRibbon(_camera.position, _effectVertices.data() + first, trail.MaxRibbonVertices());
    _effectVertices.resize(first + static_cast<std::size_t>(written));
    AddEffectGeometry(_effectCommands, _whiteTexture, trail.Settings().blend, static_cast<std::uint32_t>(first), written, true);
}

void Renderer::DrawTextWorld(std::string_view text, const Vector3& worldPos, float worldHeight, const Color& color,
                             FontWeight weight) {
    // Written as a negated comparison so that a NaN height is rejected along with zero and
    // negative ones.
    if (!_inFrame || text.empty() || !(worldHeight > 0)) return;
    float unit = worldHeight / static_cast<float>(kWorldTextAtlasSize);  // world units per atlas pixel
    // Layout's y grows downwards, hence the negated up axis. With both axes scaled by unit, a
    // quad's pixel coordinates multiply them directly to give world offsets.
    Vector3 right = _camera.Right() * unit, down = -_camera.Up() * unit;
    // A soft drop shadow under the letters keeps numbers readable over any background.
    Color shadow(0, 0, 0, 0.55f * color.a);
    // The shadow goes first: the overlay has no depth test, so whatever is recorded later covers
    // it.
    for (int pass = 0; pass < 2; ++pass) {
        std::uint32_t packed = PackColor(pass == 0 ? shadow : color);
        // The shadow is shifted by 3 atlas pixels right and down. At worldHeight 1.28 a pixel is
        // 0.02 units, so the shift is 0.06 along each axis and grows with the text.
        Vector3 origin = worldPos + (pass == 0 ? (right + down) * 3.0f : Vector3{0, 0, 0});
        std::uint32_t first = static_cast<std::uint32_t>(_effectVertices.size());
        std::uint32_t texture = 0;
        _fonts.Layout(text, static_cast<float>(kWorldTextAtlasSize), weight, TextAlign::Center, [&](const FontCache::Quad& q) {
            texture = q.texture;
            // Corners go round the glyph from top-left to bottom-left, the order AddEffectGeometry
            // expects for separate quads.
            _effectVertices.push_back({origin + right * q.x0 + down * q.y0, {q.uv.u0, q.uv.v0}, packed});
            _effectVertices.push_back({origin + right * q.x1 + down * q.y0, {q.uv.u1, q.uv.v0}, packed});
            _effectVertices.push_back({origin + right * q.x1 + down * q.y1, {q.uv.u1, q.uv.v1}, packed});
            _effectVertices.push_back({origin + right * q.x0 + down * q.y1, {q.uv.u0, q.uv.v1}, packed});
        });
        int count = static_cast<int>(_effectVertices.size() - first);
        if (count) AddEffectGeometry(_overlayCommands, texture, BlendMode::Alpha, first, count, false);
    }
}

// Sets blending, depth writes, culling and the uVariant uniform for one flag set. The mesh program
// must already be in use, since glUniform writes to the current program. DrawBatches puts the GL
// state back after its last batch.
void Renderer::SetMeshVariant(std::uint8_t flags) {
    auto has = [&](MaterialFlags f) { return (flags & static_cast<std::uint8_t>(f)) != 0; };
    int pass = PassOf(flags);
    if (pass == 0) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        // Blended surfaces are still tested against the opaque depth but leave none of their own,
        // so they cannot hide blended surfaces drawn after them.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Additive keeps the whole destination and adds to it. The other branch uses a separate
        // alpha factor so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
        // where a plain blend would give 0.5.
        if (pass == 2) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (has(MaterialFlags::DoubleSided)) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    float fog = has(MaterialFlags::NoFog) || _sky.fogMax <= 0 ? 0.0f : 1.0f;
    glUniform4f(_meshProgram->Uniform("uVariant"), has(MaterialFlags::Unlit) ? 0.0f : 1.0f,
                has(MaterialFlags::SoftCircle) ? 1.0f : 0.0f, fog, pass == 2 ? 1.0f : 0.0f);
}

void Renderer::DrawBatches() {
    if (_active.empty()) return;
    // Opaque batches come first so that their depth is in place when the blended ones are tested.
    // Mesh and flags together are unique to a batch, so the order does not depend on which was
    // submitted first.
    std::sort(_active.begin(), _active.end(), [&](int a, int b) {
        const Batch& x = _batches[static_cast<std::size_t>(a)];
        const Batch& y = _batches[static_cast<std::size_t>(b)];
        int px = PassOf(x.flags), py = PassOf(y.flags);
        if (px != py) return px < py;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.flags < y.flags;
    });
    std::size_t total = 0;
    for (int i : _active) total += _batches[static_cast<std::size_t>(i)].instances.size();
    if (total == 0) return;

    // One buffer for the frame's instances; each batch is copied to its own range.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    std::size_t bytes = total * sizeof(Instance);
    // Growing by half again avoids a larger buffer each time the count creeps up: a need of 80000
    // bytes reserves 120000.
    if (bytes > _instanceCapacity) _instanceCapacity = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    // This offset and the one in the draw loop must advance alike. Both walk _active in the same
    // sorted order, and empty batches add nothing to either.
    std::size_t offset = 0;
    for (int i : _active) {
        const Batch& b = _batches[static_cast<std::size_t>(i)];
        std::size_t n = b.instances.size() * sizeof(Instance);
        if (n) glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(n), b.instances.data());
        offset += n;
    }

    _meshProgram->Use();
    glUniformMatrix4fv(_meshProgram->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_viewProj));
    auto set3 = [&](const char* name, float x, float y, float z) { glUniform3f(_meshProgram->Uniform(name), x, y, z); };
    auto setColor = [&](const char* name, const Color& c, float k) { set3(name, c.r * k, c.g * k, c.b * k); };
    set3("uCameraPos", _camera.position.x, _camera.position.y, _camera.position.z);
    // The light's direction is the way it travels; the shader gets the opposite, from the surface
    // towards the light.
    Vector3 toLight = -math::Normalized(_light.direction);
    set3("uToLight", toLight.x, toLight.y, toLight.z);
    setColor("uLightColor", _light.color, _light.intensity);
    setColor("uAmbientSky", _light.ambientSky, 1.0f);
    setColor("uAmbientGround", _light.ambientGround, 1.0f);
    setColor("uRimColor", _light.rimColor, 1.0f);
    glUniform2f(_meshProgram->Uniform("uRim"), _light.rimStrength, _light.rimPower);
    setColor("uFogColor", _sky.horizon, 1.0f);
    // The floor keeps the division below finite when fogEnd is at or before fogStart. A fog from
    // 40 to 90 passes 1 / 50 = 0.02 as its scale.
    float fogRange = std::max(_sky.fogEnd - _sky.fogStart, 1e-3f);
    set3("uFog", _sky.fogStart, 1.0f / fogRange, math::Clamp01(_sky.fogMax));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise seen from outside in the left-handed world; the view's
    // z flip mirrors that, so front faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // No 8-bit flag value equals -1, so the first drawn batch always sets its state.
    int lastFlags = -1;
    offset = 0;
    for (int i : _active) {
        const Batch& b = _batches[static_cast<std::size_t>(i)];
        if (b.instances.empty()) continue;
        if (b.flags != lastFlags) {
            SetMeshVariant(b.flags);
            lastFlags = b.flags;
        }
        const GpuMesh& mesh = _meshes[b.mesh];
        glBindVertexArray(mesh.vao);
        // glVertexAttribPointer captures the buffer bound at the time of the call, and binding a
        // vertex array does not restore that binding.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // The matrix takes attributes 3 to 6, one column each, and colour takes 7. They are
        // pointed at the batch's own range, so after a batch of 3 instances the next one starts 3
        // * sizeof(Instance) further on.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), gl::Offset(offset + c * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), gl::Offset(offset + offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instances.size()));
        offset += b.instances.size() * sizeof(Instance);
        ++_stats.drawCalls;
        ++_stats.batches;
        _stats.meshInstances += static_cast<int>(b.instances.size());
    }
    // Depth writes must be back on for later passes, and because glClear leaves the depth buffer
    // alone while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawEffects(bool overlay) {
    const std::vector<EffectCommand>& list = overlay ? _overlayCommands : _effectCommands;
    if (list.empty()) return;
    // The depth-tested call returns early when its list is empty, so the overlay call uploads in
    // just that case. Otherwise it reuses the buffers already filled.
    if (!overlay || _effectCommands.empty()) {
        // Both lists share one upload, made by whichever draws first.
        gl::StreamData(GL_ARRAY_BUFFER, _effectVbo, _effectVboCapacity, _effectVertices.data(),
                       _effectVertices.size() * sizeof(EffectVertex));
        gl::StreamData(GL_ELEMENT_ARRAY_BUFFER, _effectIbo, _effectIboCapacity, _effectIndices.data(),
                       _effectIndices.size() * sizeof(std::uint32_t));
    }
    _effectProgram->Use();
    glUniformMatrix4fv(_effectProgram->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_viewProj));
    glUniform1i(_effectProgram->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_effectVao);
    // The index buffer binding is part of the vertex array's state, so it has to follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _effectIbo);
    glDisable(GL_CULL_FACE);
    // Effects never write depth. Trails are still hidden by nearer geometry through the depth
    // test, which the overlay turns off.
    glDepthMask(GL_FALSE);
    if (overlay) glDisable(GL_DEPTH_TEST);
    else glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    for (const EffectCommand& c : list) {
        if (c.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       gl::Offset(c.firstIndex * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
