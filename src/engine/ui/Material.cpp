/*
 * Keeps a material's shader from ever being null and answers a read of an unset property with a
 * default, without adding an entry.
 */
#include "engine/ui/Material.h"

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    return std::make_shared<Shader>(name);
}

Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    // Replaced before the next line reads the shader's name.
    if (!shader_) shader_ = Shader::Find("");
    name_ = shader_->name();
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // A null is ignored, and the material's own name stays as it was.
    if (shader) shader_ = std::move(shader);
}

bool Material::HasProperty(const std::string& name) const {
    return floats_.count(name) != 0 || colors_.count(name) != 0;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

}  // namespace engine
