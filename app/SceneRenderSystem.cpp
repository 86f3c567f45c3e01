/*
 * Draws one frame from the scene's lists, opaque to the caller except for a flag: once the frame
 * is complete, FrameReady turns true and the main loop may save and present it. The overlay runs
 * last, inside the same frame, so the UI lands on top.
 */
#include "app/SceneRenderSystem.h"

#include "engine/graphics/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace chef {

using namespace engine;

void SceneRenderSystem::Render() {
    // Leaving early does not raise the ready flag, so the loop has nothing to present.
    if (!_enabled) return;
    Camera camera;
    // Without a main camera the default one is used. An aspect of 0 stands for the window's own in
    // both cases.
    if (CameraComponent* main = CameraComponent::Main())
        camera = main->ToCamera(0.0f);  // aspect from the window
    else
        camera.aspect = 0.0f;
    _renderer.SetSky(GraphicsScene::Sky());
    _renderer.SetLight(GraphicsScene::Light());
    _renderer.BeginFrame(camera);
    for (MeshRenderer* m : GraphicsScene::Meshes())
        _renderer.DrawMesh(m->Mesh, m->GetTransform().LocalToWorldMatrix(), m->Tint, m->Flags);
    for (BlobShadow* s : GraphicsScene::Shadows()) {
        // The shadow keeps x and z but lies at height 0: an object at (2, 1.5, 3) casts it at (2,
        // 0, 3).
        Vector3 p = s->GetTransform().Position();
        _renderer.DrawBlobShadow({p.x, 0.0f, p.z}, s->Radius, s->Opacity);
    }
    for (ParticleEmitter* e : GraphicsScene::Emitters())
        if (e->System.Count() > 0) _renderer.DrawParticles(e->System);
    for (TrailComponent* t : GraphicsScene::Trails())
        if (t->Trail.IsVisible()) _renderer.DrawTrail(t->Trail);
    for (WorldText* t : GraphicsScene::Texts())
        if (!t->Text.empty() && t->TextColor.a > 0.001f)
            _renderer.DrawTextWorld(t->Text, t->GetTransform().Position(), t->Height, t->TextColor,
                                    t->Bold ? FontWeight::Bold : FontWeight::Regular);
    if (_overlay) _overlay(_renderer);
    _renderer.EndFrame();
    _frameReady = true;
}

}  // namespace chef
