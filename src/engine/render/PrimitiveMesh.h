#pragma once
// The unit meshes the software renderer draws the primitive shapes with. Positions in metres, normals of unit
// length.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine::render {

struct TriMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint16_t> indices;  // three a triangle, counter-clockwise seen from outside
    bool twoSided = false;          // flat shapes are seen from both faces
};

// The unit shape of a primitive: a 1 m cube, a 1 m sphere, cylinder and capsule 1 m across and 2 m tall
// along y, a 10 m plane on x-z facing up, a 1 m quad and a 1 m disc on x-y facing -z. Null for None and Mesh.
const TriMesh* PrimitiveMesh(PrimitiveType type);

}  // namespace engine::render
