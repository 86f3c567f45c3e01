#pragma once
// Scene components that describe what the renderer draws: meshes, the main camera,
// particle emitters, trails and world-space text. GL-free, so the game builds and runs
// the same headless; the renderer (engine/render) reads GraphicsScene each frame.
// Depends on engine/core and the GL-free part of engine/render only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

class MeshRenderer;
class CameraComponent;
class ParticleEmitter;
class TrailComponent;
class WorldText;
class BlobShadow;

// Lists of the enabled drawables, kept up to date by the components themselves.
class GraphicsScene {
public:
    static const std::vector<MeshRenderer*>& Meshes() { return _meshes; }
    static const std::vector<ParticleEmitter*>& Emitters() { return _emitters; }
    static const std::vector<TrailComponent*>& Trails() { return _trails; }
    static const std::vector<WorldText*>& Texts() { return _texts; }
    static const std::vector<BlobShadow*>& Shadows() { return _shadows; }

    static void SetSky(const SkyGradient& sky) { _sky = sky; }
    static const SkyGradient& Sky() { return _sky; }
    static void SetLight(const LightSettings& light) { _light = light; }
    static const LightSettings& Light() { return _light; }

    template <class T>
    static void Add(std::vector<T*>& list, T* item, int& index) {
        index = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, int& index) {
        if (index < 0 || index >= static_cast<int>(list.size())) return;
        T* last = list.back();
        list[index] = last;
        last->_sceneIndex = index;
        list.pop_back();
        index = -1;
    }

private:
    friend class MeshRenderer;
    friend class ParticleEmitter;
    friend class TrailComponent;
    friend class WorldText;
    friend class BlobShadow;
    static inline std::vector<BlobShadow*> _shadows;
    static inline std::vector<MeshRenderer*> _meshes;
    static inline std::vector<ParticleEmitter*> _emitters;
    static inline std::vector<TrailComponent*> _trails;
    static inline std::vector<WorldText*> _texts;
    static inline SkyGradient _sky;
    static inline LightSettings _light;
};

// Draws a procedural mesh with the object's world placement.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshId mesh, Color color, MaterialFlags flags = MaterialFlags::None)
        : Mesh(mesh), Tint(color), Flags(flags) {}

    MeshId Mesh = MeshId::Box;
    Color Tint = Color::White();
    MaterialFlags Flags = MaterialFlags::None;

    void OnEnable() override { GraphicsScene::Add(GraphicsScene::_meshes, this, _sceneIndex); }
    void OnDisable() override { GraphicsScene::Remove(GraphicsScene::_meshes, _sceneIndex); }

private:
    friend class GraphicsScene;
    int _sceneIndex = -1;
};

// The camera the scene is drawn from. The most recently enabled one is the main camera.
class CameraComponent : public Component {
public:
    float VerticalFov = 60.0f;  // degrees
    float Near = 0.1f;
    float Far = 400.0f;

    static CameraComponent* Main() { return _main.Get(); }
    void OnEnable() override { _main.Reset(this); }
    void OnDisable() override {
        if (_main.Get() == this) _main.Reset();
    }
    // The renderer's camera for a screen of the given aspect (width / height).
    Camera ToCamera(float aspect) const;

private:
    static inline Ref<CameraComponent> _main;
};

// A particle system at the object's position, simulated on scaled time.
class ParticleEmitter : public Component {
public:
    explicit ParticleEmitter(const ParticleSettings& settings = {}) : System(settings) {}
    ParticleSystem System;
    bool PlayOnEnable = false;

    void Play() { System.SetPosition(GetTransform().Position()), System.Play(); }
    void Stop() { System.Stop(); }
    void Clear() { System.Clear(); }
    void SetStartColor(const Color& c) { System.MutableSettings().startColor = c; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class GraphicsScene;
    int _sceneIndex = -1;
};

// A ribbon behind the object's position.
class TrailComponent : public Component {
public:
    explicit TrailComponent(const TrailSettings& settings = {}) : Trail(settings) {}
    TrailRenderer Trail;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class GraphicsScene;
    int _sceneIndex = -1;
};

// Camera-facing text at the object's position (damage numbers, labels).
class WorldText : public Component {
public:
    std::string Text;
    Color TextColor = Color::White();
    float Height = 0.5f;  // world units per line
    bool Bold = true;

    void OnEnable() override { GraphicsScene::Add(GraphicsScene::_texts, this, _sceneIndex); }
    void OnDisable() override { GraphicsScene::Remove(GraphicsScene::_texts, _sceneIndex); }

private:
    friend class GraphicsScene;
    int _sceneIndex = -1;
};

// A soft dark disc on the ground under the object (characters, pickups).
class BlobShadow : public Component {
public:
    explicit BlobShadow(float radius = 0.6f, float opacity = 0.35f) : Radius(radius), Opacity(opacity) {}
    float Radius;
    float Opacity;

    void OnEnable() override { GraphicsScene::Add(GraphicsScene::_shadows, this, _sceneIndex); }
    void OnDisable() override { GraphicsScene::Remove(GraphicsScene::_shadows, _sceneIndex); }

private:
    friend class GraphicsScene;
    int _sceneIndex = -1;
};

}  // namespace engine
