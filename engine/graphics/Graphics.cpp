/*
 * Builds the renderer's camera from a component and its transform, and runs the enable, disable
 * and per-frame steps of emitters and trails. Enabling enters the component in its GraphicsScene
 * list and disabling takes it out. In between, LateUpdate first moves the system to the object's
 * position and then advances it by Time::DeltaTime().
 */
#include "engine/graphics/Graphics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

Camera CameraComponent::ToCamera(float aspect) const {
    Camera c;
    c.position = GetTransform().Position();
    c.rotation = GetTransform().Rotation();
    c.verticalFov = VerticalFov;
    c.near = Near;
    c.far = Far;
    c.aspect = aspect;
    return c;
}

void ParticleEmitter::OnEnable() {
    GraphicsScene::Add(GraphicsScene::_emitters, this, _sceneIndex);
    System.SetPosition(GetTransform().Position());
    if (PlayOnEnable) System.Play();
}

void ParticleEmitter::OnDisable() {
    System.Clear();
    // Remove moves the last emitter into this slot, so the list does not keep its order.
    GraphicsScene::Remove(GraphicsScene::_emitters, _sceneIndex);
}

void ParticleEmitter::LateUpdate() {
    System.SetPosition(GetTransform().Position());
    System.Update(Time::DeltaTime());
}

void TrailComponent::OnEnable() {
    Trail.Clear();
    Trail.SetPosition(GetTransform().Position());
    GraphicsScene::Add(GraphicsScene::_trails, this, _sceneIndex);
}

void TrailComponent::OnDisable() { GraphicsScene::Remove(GraphicsScene::_trails, _sceneIndex); }

void TrailComponent::LateUpdate() {
    Trail.SetPosition(GetTransform().Position());
    Trail.Update(Time::DeltaTime());
}

}  // namespace engine
