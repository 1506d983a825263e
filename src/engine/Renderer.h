#pragma once
// Renderable descriptions: what a renderer needs to draw an object, kept on the
// object so that a backend can draw the scene without game code changes. The
// headless backend draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Material.h"

namespace engine {

enum class PrimitiveType { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad, Disc, Mesh };

class Renderer : public MonoBehaviour {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    std::string meshName;  // for PrimitiveType::Mesh: the mesh asset's name
    Color color = Color::white();
    // Materials in sub-mesh order; the first one's colour wins over `color` when set.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        if (sharedMaterials.empty())
            sharedMaterials.push_back(std::move(m));
        else
            sharedMaterials[0] = std::move(m);
    }
    // The world-space box of the primitive (a unit shape scaled by the transform).
    Bounds bounds() const;
    bool isVisible() const { return isActiveAndEnabled(); }
};

class MeshRenderer : public Renderer {};

}  // namespace engine
