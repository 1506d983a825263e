/*
 * Builds the seven primitive meshes on first request and hands out pointers to those shared
 * copies. Each shape function feeds corners with their normals to a builder, which gives back an
 * index for each vertex and turns every triangle to face along its normals, so the shape code need
 * not track winding. Round solids are described as rings swept about y. Taking the mesh out of the
 * builder is the last step of each shape.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::render {

namespace {

class MeshBuilder {
public:
    explicit MeshBuilder(bool twoSided = false) { mesh_.twoSided = twoSided; }
    // The index is 16 bits wide, so a mesh can hold at most 65536 vertices. The largest here is
    // the sphere, with 13 rings of 21, or 273.
    uint16_t Vertex(const Vector3& p, const Vector3& n) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        return static_cast<uint16_t>(mesh_.positions.size() - 1);
    }
    // Keeps every triangle counter-clockwise about its vertices' mean normal, whatever order it came in.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& p = mesh_.positions;
        const auto& n = mesh_.normals;
        Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        // Drops triangles without area. At a pole the whole ring sits on one point, so one half of
        // each quad there collapses and ends here.
        if (face.sqrMagnitude() < 1e-12f) return;
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow the perimeter, in either direction; the quad is split along a-c.
    void QuadFace(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    TriMesh Take() { return std::move(mesh_); }

private:
    TriMesh mesh_;
};

TriMesh MakeCube() {
    MeshBuilder m;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // Each face gets four vertices of its own, 24 in all, because a corner shared between
            // faces could carry only one normal and the edges would be shaded round.
            Vector3 n = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            uint16_t i[4];
            for (int k = 0; k < 4; ++k) {
                // k walks the perimeter as QuadFace needs it: (-,-), (+,-), (+,+), (-,+).
                float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = k >= 2 ? 0.5f : -0.5f;
                i[k] = m.Vertex(n * 0.5f + u * su + v * sv, n);
            }
            m.QuadFace(i[0], i[1], i[2], i[3]);
        }
    return m.Take();
}

// Rings of a surface of revolution about y, from the top down: (radius, y, normal y) per ring.
struct Ring {
    float radius, y;
    Vector3 normal;  // at angle 0 (towards +x)
};

// Neighbouring rings in the list are joined by a strip of quads, so they must come in order along
// the profile. Only x and y of a ring's normal are used; x is turned round the axis with the
// vertex.
void Revolve(MeshBuilder& m, const std::vector<Ring>& rings, int segments) {
    std::vector<uint16_t> prev, cur;
    for (const Ring& r : rings) {
        cur.clear();
        // One vertex more than there are segments: the last repeats the first at a full turn, so
        // the quads can use j + 1 without wrapping.
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(a), s = std::sin(a);
            Vector3 n(r.normal.x * c, r.normal.y, r.normal.x * s);
            cur.push_back(m.Vertex({r.radius * c, r.y, r.radius * s}, n.normalized()));
        }
        if (!prev.empty())
            for (int j = 0; j < segments; ++j) m.QuadFace(prev[j], prev[j + 1], cur[j + 1], cur[j]);
        prev = cur;
    }
}

// Has its own rim vertices with the flat normal, which keeps the edge to the side wall sharp. The
// segment count must match the wall's for the two rims to meet.
void Cap(MeshBuilder& m, float y, float radius, float ny, int segments) {
    Vector3 n(0, ny, 0);
    uint16_t centre = m.Vertex({0, y, 0}, n);
    std::vector<uint16_t> rim;
    for (int j = 0; j <= segments; ++j) {
        float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        rim.push_back(m.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n));
    }
    for (int j = 0; j < segments; ++j) m.Triangle(centre, rim[j], rim[j + 1]);
}

std::vector<Ring> Hemisphere(float yOffset, bool upper, int steps) {
    std::vector<Ring> rings;
    // Gives steps + 1 rings, both ends included. With 6 steps, i = 3 of the upper half is 45
    // degrees: radius 0.354, at yOffset + 0.354.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps) * 0.5f * Mathf::PI;
        float theta = upper ? t : 0.5f * Mathf::PI + t;  // from the top pole
        float sn = std::sin(theta), cs = std::cos(theta);
        rings.push_back({0.5f * sn, yOffset + 0.5f * cs, Vector3(sn, cs, 0)});
    }
    return rings;
}

TriMesh MakeSphere() {
    MeshBuilder m;
    auto rings = Hemisphere(0, true, 6);
    auto lower = Hemisphere(0, false, 6);
    // Both halves contain the equator at the same height, so the lower one's first ring is
    // skipped.
    rings.insert(rings.end(), lower.begin() + 1, lower.end());
    Revolve(m, rings, 20);
    return m.Take();
}

TriMesh MakeCapsule() {
    MeshBuilder m;
    auto rings = Hemisphere(0.5f, true, 5);
    auto lower = Hemisphere(-0.5f, false, 5);
    // Both equators stay, at y = 0.5 and -0.5: the strip Revolve puts between them is the
    // capsule's straight wall.
    rings.insert(rings.end(), lower.begin(), lower.end());
    Revolve(m, rings, 16);
    return m.Take();
}

TriMesh MakeCylinder() {
    MeshBuilder m;
    Revolve(m, {{0.5f, 1.0f, Vector3(1, 0, 0)}, {0.5f, -1.0f, Vector3(1, 0, 0)}}, 20);
    Cap(m, 1.0f, 0.5f, 1.0f, 20);
    Cap(m, -1.0f, 0.5f, -1.0f, 20);
    return m.Take();
}

TriMesh MakeFlat(PrimitiveType type) {
    MeshBuilder m(true);
    if (type == PrimitiveType::Plane) {
        Vector3 n = Vector3::up();
        // The order in which the four arguments are evaluated is unspecified, so the vertices may
        // be stored in any order; each index still belongs to its own corner.
        m.QuadFace(m.Vertex({-5, 0, -5}, n), m.Vertex({5, 0, -5}, n), m.Vertex({5, 0, 5}, n),
                   m.Vertex({-5, 0, 5}, n));
    } else if (type == PrimitiveType::Quad) {
        Vector3 n = Vector3::back();
        m.QuadFace(m.Vertex({-0.5f, -0.5f, 0}, n), m.Vertex({0.5f, -0.5f, 0}, n),
                   m.Vertex({0.5f, 0.5f, 0}, n), m.Vertex({-0.5f, 0.5f, 0}, n));
    } else {
        Vector3 n = Vector3::back();
        uint16_t centre = m.Vertex(Vector3::zero(), n);
        const int segments = 40;
        std::vector<uint16_t> rim;
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * Mathf::PI * static_cast<float>(j) / segments;
            rim.push_back(m.Vertex({0.5f * std::cos(a), 0.5f * std::sin(a), 0}, n));
        }
        for (int j = 0; j < segments; ++j) m.Triangle(centre, rim[j], rim[j + 1]);
    }
    return m.Take();
}

}  // namespace

const TriMesh* PrimitiveMesh(PrimitiveType type) {
    // Function statics: all seven are built on the first call, once even if several threads arrive
    // together, and the pointers stay valid until the program exits.
    static const TriMesh cube = MakeCube(), sphere = MakeSphere(), cylinder = MakeCylinder(),
                         capsule = MakeCapsule(), plane = MakeFlat(PrimitiveType::Plane),
                         quad = MakeFlat(PrimitiveType::Quad), disc = MakeFlat(PrimitiveType::Disc);
    switch (type) {
        case PrimitiveType::Cube:
            return &cube;
        case PrimitiveType::Sphere:
            return &sphere;
        case PrimitiveType::Cylinder:
            return &cylinder;
        case PrimitiveType::Capsule:
            return &capsule;
        case PrimitiveType::Plane:
            return &plane;
        case PrimitiveType::Quad:
            return &quad;
        case PrimitiveType::Disc:
            return &disc;
        default:
            return nullptr;
    }
}

}  // namespace engine::render
