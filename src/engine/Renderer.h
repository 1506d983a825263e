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

// A mesh as data: a name and its sub-meshes (one material each), nothing to upload.
class Mesh {
public:
    std::string name;
    std::vector<std::string> subMeshes;
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }

    struct CombineInstance {
        std::shared_ptr<Mesh> mesh;
        int subMeshIndex = 0;
    };
    // Replaces the sub-meshes with those of the instances, in the instances' order (one per instance, or
    // a single one with mergeSubMeshes). Instances without a mesh or with an index out of range add
    // nothing. Vertices are not modelled, so the matrices are not used either way.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true) {
        std::vector<std::string> parts;
        for (const CombineInstance& c : combine)
            if (c.mesh && c.subMeshIndex >= 0 && c.subMeshIndex < c.mesh->subMeshCount())
                parts.push_back(c.mesh->subMeshes[static_cast<size_t>(c.subMeshIndex)]);
        if (mergeSubMeshes && !parts.empty()) {
            std::string merged;
            for (const std::string& p : parts) merged += (merged.empty() ? "" : "+") + p;
            parts.assign(1, merged);
        }
        subMeshes = std::move(parts);
    }
};
using CombineInstance = Mesh::CombineInstance;

// A skinned mesh as data: the shared mesh, the bone transforms in the mesh's bone order and, inherited,
// the materials in sub-mesh order. The bones are objects of the renderer's own hierarchy.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() { primitive = PrimitiveType::Mesh; }
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Transform*> bones;
};

}  // namespace engine
