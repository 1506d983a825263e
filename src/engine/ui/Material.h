#pragma once
// Shaders and materials as data: a shader is a name, a material a shader plus named
// float and colour properties. Nothing is compiled; renderers read the values.
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // A shader of that name (every name exists).
    static std::shared_ptr<Shader> Find(const std::string& name);

private:
    std::string name_;
};

class Material {
public:
    explicit Material(const std::string& shaderName);
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy with the same shader and properties.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    // Defaults to the shader's name.
    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    bool HasProperty(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    // 0 when never set.
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(const std::string& name, const Color& value) { colors_[name] = value; }
    // White when never set.
    Color GetColor(const std::string& name) const;
    // The "_Color" property.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine
