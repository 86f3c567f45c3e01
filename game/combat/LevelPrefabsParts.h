#pragma once
// Building looks out of the renderer's procedural meshes: a part is one mesh with a
// colour and a local placement. Shared by the prefab builders of the combat world.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/graphics/Graphics.h"

namespace chef::parts {

struct Part {
    engine::MeshId Mesh = engine::MeshId::Sphere;
    engine::Color Color = engine::Color::White();
    engine::Vector3 Position{0, 0, 0};
    engine::Vector3 Scale{1, 1, 1};
    engine::Vector3 Euler{0, 0, 0};  // degrees
    engine::MaterialFlags Flags = engine::MaterialFlags::None;
};

inline engine::GameObject* Add(engine::Transform* parent, const Part& part, const char* name = "Part") {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    engine::Transform& t = o->GetTransform();
    t.SetLocalPositionAndRotation(part.Position, engine::math::Euler(part.Euler));
    t.SetLocalScale(part.Scale);
    o->AddComponent<engine::MeshRenderer>(part.Mesh, part.Color, part.Flags);
    return o;
}

inline engine::GameObject* Group(engine::Transform* parent, const char* name, const engine::Vector3& position = {0, 0, 0},
                                 const engine::Vector3& euler = {0, 0, 0}) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->GetTransform().SetLocalPositionAndRotation(position, engine::math::Euler(euler));
    return o;
}

}  // namespace chef::parts
