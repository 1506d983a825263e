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

// How the software renderer draws a sub-mesh of a skinned mesh, which has no vertices here: as a solid
// built from bones, named as in the renderer's bone list (bones it cannot find, or that are inactive, leave
// the part out, but for a bow's optional string bone).
struct MeshPart {
    enum class Kind {
        // bones: grip, upper tip, lower tip and, optionally, the string's nock: a riser either side of the
        // grip and limbs that sweep back towards the string and forward again at the tips, in the sub-mesh's
        // colour, the grip in the accent sub-mesh's colour (dark wood without one).
        Bow,
        // One thin line through the bones in order (a string).
        Chain,
        // A tube from the first bone to each of the others, each ending in a hand.
        Arm,
    };
    Kind kind = Kind::Chain;
    int subMesh = 0;         // whose material colours the part
    int accentSubMesh = -1;  // bow: the grip's material
    std::vector<std::string> bones;
    float radius = 0;  // of the line or tube; 0: the kind's own
};

// A mesh as data: a name, its sub-meshes (one material each) and how they are drawn, nothing to upload.
class Mesh {
public:
    std::string name;
    std::vector<std::string> subMeshes;
    std::vector<MeshPart> parts;
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }

    struct CombineInstance {
        std::shared_ptr<Mesh> mesh;
        int subMeshIndex = 0;
    };
    // Replaces the sub-meshes with those of the instances, in the instances' order (one per instance, or
    // a single one with mergeSubMeshes), and the parts with theirs. Instances without a mesh or with an
    // index out of range add nothing. Vertices are not modelled, so the matrices are not used either way.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true) {
        std::vector<std::string> names;
        std::vector<const CombineInstance*> taken;
        for (const CombineInstance& c : combine)
            if (c.mesh && c.subMeshIndex >= 0 && c.subMeshIndex < c.mesh->subMeshCount()) {
                names.push_back(c.mesh->subMeshes[static_cast<size_t>(c.subMeshIndex)]);
                taken.push_back(&c);
            }
        // Where a source sub-mesh ends up; -1 when it was not taken.
        auto indexOf = [&](const Mesh* mesh, int subMesh) {
            for (size_t i = 0; i < taken.size(); ++i)
                if (taken[i]->mesh.get() == mesh && taken[i]->subMeshIndex == subMesh)
                    return mergeSubMeshes ? 0 : static_cast<int>(i);
            return -1;
        };
        std::vector<MeshPart> drawn;
        for (const CombineInstance* c : taken)
            for (const MeshPart& part : c->mesh->parts)
                if (part.subMesh == c->subMeshIndex) {
                    MeshPart moved = part;
                    moved.subMesh = indexOf(c->mesh.get(), part.subMesh);
                    moved.accentSubMesh =
                        part.accentSubMesh < 0 ? -1 : indexOf(c->mesh.get(), part.accentSubMesh);
                    drawn.push_back(std::move(moved));
                }
        if (mergeSubMeshes && !names.empty()) {
            std::string merged;
            for (const std::string& p : names) merged += (merged.empty() ? "" : "+") + p;
            names.assign(1, merged);
        }
        subMeshes = std::move(names);
        parts = std::move(drawn);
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
