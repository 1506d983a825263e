#pragma once
// Building blocks of the templates made in code: a posed child object and the primitive painted on it.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace TemplateParts {

inline engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                                const engine::Vector3& localPos = engine::Vector3::zero(),
                                const engine::Vector3& localScale = engine::Vector3::one(),
                                const engine::Vector3& localEuler = engine::Vector3::zero()) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::Transform* t = go->transform();
    t->SetLocalPosition(localPos);
    t->SetLocalEulerAngles(localEuler);
    t->SetLocalScale(localScale);
    return go;
}

inline void Paint(engine::GameObject* go, engine::PrimitiveType primitive, const engine::Color& color) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->primitive = primitive;
    r->color = color;
}

}  // namespace TemplateParts
