#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/Resources.h"

namespace engine::render {

// ---------------------------------------------------------------- meshes

namespace {

class MeshBuilder {
public:
    explicit MeshBuilder(bool twoSided = false) { mesh_.twoSided = twoSided; }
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
        if (face.sqrMagnitude() < 1e-12f) return;
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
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
            Vector3 n = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            uint16_t i[4];
            for (int k = 0; k < 4; ++k) {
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

void Revolve(MeshBuilder& m, const std::vector<Ring>& rings, int segments) {
    std::vector<uint16_t> prev, cur;
    for (const Ring& r : rings) {
        cur.clear();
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
    rings.insert(rings.end(), lower.begin() + 1, lower.end());
    Revolve(m, rings, 20);
    return m.Take();
}

TriMesh MakeCapsule() {
    MeshBuilder m;
    auto rings = Hemisphere(0.5f, true, 5);
    auto lower = Hemisphere(-0.5f, false, 5);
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

// ---------------------------------------------------------------- 3D

namespace {

const Vector3 kToLight = Vector3(-0.35f, 0.8f, -0.45f).normalized();
constexpr float kAmbient = 0.45f;
constexpr float kDiffuse = 0.6f;

// Splits rows 0 .. count - 1 into a few bands drawn at once; `draw` must only touch its own rows.
void InParallel(int count, const std::function<void(int, int)>& draw) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    int bands = std::clamp(static_cast<int>(cores), 1, 4);
    bands = std::min(bands, std::max(1, count / 128));
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b) helpers.emplace_back(draw, count * b / bands, count * (b + 1) / bands);
    draw(0, count / bands);
    for (std::thread& t : helpers) t.join();
}

inline float Light(const Vector3& worldNormal) {
    return kAmbient + kDiffuse * Mathf::Max(0.0f, Vector3::Dot(worldNormal, kToLight));
}

}  // namespace

SceneRaster::SceneRaster(PixelBuffer& target, std::vector<float>& depth, const View& view)
    : target_(target), depth_(depth), view_(view) {
    depth_.assign(static_cast<size_t>(target.width()) * target.height(), 0.0f);
    sx_ = 0.5f * static_cast<float>(view.width) / (view.tanHalfFov * view.aspect);
    sy_ = 0.5f * static_cast<float>(view.height) / view.tanHalfFov;
}

bool View::SameAs(const View& o) const {
    return position == o.position && right == o.right && up == o.up && forward == o.forward &&
           tanHalfFov == o.tanHalfFov && aspect == o.aspect && nearClip == o.nearClip &&
           farClip == o.farClip && width == o.width && height == o.height;
}

void SceneRaster::DrawBackground(BackgroundCache* cache, const BackgroundColours& colours) {
    if (cache && cache->valid && cache->view.SameAs(view_) && cache->colours == colours &&
        cache->colour.width() == target_.width() && cache->colour.height() == target_.height()) {
        target_.bytes() = cache->colour.bytes();
        depth_ = cache->depth;
        return;
    }
    const int w = target_.width(), h = target_.height();
    const Vector3 eye = view_.position;
    auto rgb = [](const Rgb& c, float out[3]) { out[0] = c.r, out[1] = c.g, out[2] = c.b; };
    float horizon[3], zenith[3], grass[2][3], haze[3];
    rgb(colours.horizon, horizon);
    rgb(colours.zenith, zenith);
    rgb(colours.ground, grass[0]);
    rgb(colours.groundAlt, grass[1]);
    rgb(colours.haze, haze);
    const float invLane = 1.0f / 2.5f, invStripe = 1.0f / 5.0f, maxDepth = 4000.0f;
    const bool above = eye.y > 0.01f;
    // A pixel's ray is forward + right * a + up * b: its view depth is 1, so the ground's depth along it
    // is the ray's length to the ground in view units.
    const float stepA = 1.0f / sx_;
    const float rx = view_.right.x * stepA, ry = view_.right.y * stepA, rz = view_.right.z * stepA;
    auto sky = [&](float e, float out[3]) {
        e = e * (2.0f - e);
        for (int k = 0; k < 3; ++k) out[k] = horizon[k] + (zenith[k] - horizon[k]) * e;
    };
    auto store = [](uint8_t* px, const float c[3]) {
        px[0] = static_cast<uint8_t>(Mathf::Min(c[0], 1.0f) * 255.0f + 0.5f);
        px[1] = static_cast<uint8_t>(Mathf::Min(c[1], 1.0f) * 255.0f + 0.5f);
        px[2] = static_cast<uint8_t>(Mathf::Min(c[2], 1.0f) * 255.0f + 0.5f);
        px[3] = 255;
    };
    // Without roll a row is all sky or all ground, at one ground depth.
    const bool level = std::fabs(ry) < 1e-7f;
    auto rows = [&](int from, int to) {
        for (int row = from; row < to; ++row) {
            uint8_t* px = target_.Row(row);
            float* z = depth_.data() + static_cast<size_t>(row) * w;
            float b = (static_cast<float>(h - row) - 0.5f - 0.5f * h) / sy_;
            float a0 = (0.5f - 0.5f * w) * stepA;
            float dx = view_.forward.x + view_.up.x * b + view_.right.x * a0;
            float dy = view_.forward.y + view_.up.y * b + view_.right.y * a0;
            float dz = view_.forward.z + view_.up.z * b + view_.right.z * a0;
            if (level && !(dy < 0 && above)) {
                // The sky's gradient, exact every few pixels and linear in between.
                const int step = 16;
                float c0[3], c1[3];
                auto elevation = [&](int col) {
                    float x = dx + rx * col, y = dy, zz = dz + rz * col;
                    return y > 0 ? y / std::sqrt(x * x + y * y + zz * zz) : 0.0f;
                };
                sky(elevation(0), c1);
                for (int col = 0; col < w; col += step) {
                    std::copy(c1, c1 + 3, c0);
                    int next = std::min(col + step, w);
                    sky(elevation(next), c1);
                    for (int i = col; i < next; ++i) {
                        float f = static_cast<float>(i - col) / step, c[3];
                        for (int k = 0; k < 3; ++k) c[k] = c0[k] + (c1[k] - c0[k]) * f;
                        store(px + i * 4, c);
                    }
                }
                continue;
            }
            if (level) {
                float t = Mathf::Min(-eye.y / dy, maxDepth);
                float fog = t / (t + 90.0f), keep = 1 - fog;
                uint32_t colours[4];  // by lane and stripe
                for (int k = 0; k < 4; ++k) {
                    float c[3];
                    float shade = (k & 2) ? 1.04f : 1.0f;
                    for (int ch = 0; ch < 3; ++ch) c[ch] = grass[k & 1][ch] * keep * shade + haze[ch] * fog;
                    uint8_t bytes[4];
                    store(bytes, c);
                    std::memcpy(&colours[k], bytes, 4);
                }
                std::fill(z, z + w, 1.0f / t);
                // Lane and stripe numbers, offset to stay positive (the ground ends at maxDepth).
                const float gx = (eye.x + dx * t) * invLane, gz = (eye.z + dz * t) * invStripe;
                const float sgx = rx * t * invLane, sgz = rz * t * invStripe;
                for (int col = 0; col < w; ++col) {
                    float fc = static_cast<float>(col);
                    int k = (static_cast<int>(gx + sgx * fc + 4096.0f) & 1) |
                            ((static_cast<int>(gz + sgz * fc + 4096.0f) & 1) << 1);
                    std::memcpy(px + col * 4, &colours[k], 4);
                }
                continue;
            }
            for (int col = 0; col < w; ++col, px += 4, dx += rx, dy += ry, dz += rz) {
                float c[3];
                if (dy < 0 && above) {
                    float t = Mathf::Min(-eye.y / dy, maxDepth);
                    float gx = eye.x + dx * t, gz = eye.z + dz * t;
                    int lane = static_cast<int>(gx * invLane + 4096.0f) & 1;
                    float shade = (static_cast<int>(gz * invStripe + 4096.0f) & 1) ? 1.04f : 1.0f;
                    float fog = t / (t + 90.0f), keep = (1 - fog) * shade;
                    for (int k = 0; k < 3; ++k) c[k] = grass[lane][k] * keep + haze[k] * fog;
                    z[col] = 1.0f / t;
                } else {
                    sky(dy > 0 ? dy / std::sqrt(dx * dx + dy * dy + dz * dz) : 0.0f, c);
                }
                store(px, c);
            }
        }
    };
    InParallel(h, rows);
    if (cache) {
        cache->view = view_;
        cache->colours = colours;
        cache->colour = target_;
        cache->depth = depth_;
        cache->valid = true;
    }
}

int SceneRaster::DrawMesh(const TriMesh& mesh, const Matrix4x4& m, const Color& color) {
    if (color.a <= 0.0f) return 0;
    // The 3x3 part and its cofactors (the inverse transpose times the determinant) for the normals.
    const float a00 = m(0, 0), a01 = m(0, 1), a02 = m(0, 2), a10 = m(1, 0), a11 = m(1, 1), a12 = m(1, 2),
                a20 = m(2, 0), a21 = m(2, 1), a22 = m(2, 2);
    const float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
    const float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
    const float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
    const float det = a00 * c00 + a01 * c01 + a02 * c02;
    if (std::fabs(det) < 1e-30f) return 0;
    const float side = det < 0 ? -1.0f : 1.0f;
    const Vector3 t(m(0, 3), m(1, 3), m(2, 3));

    const size_t n = mesh.positions.size();
    std::vector<ViewVert> front(n), back;
    if (mesh.twoSided) back.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.positions[i];
        Vector3 w(a00 * p.x + a01 * p.y + a02 * p.z + t.x, a10 * p.x + a11 * p.y + a12 * p.z + t.y,
                  a20 * p.x + a21 * p.y + a22 * p.z + t.z);
        Vector3 d = w - view_.position;
        Vector3 v(Vector3::Dot(d, view_.right), Vector3::Dot(d, view_.up), Vector3::Dot(d, view_.forward));
        const Vector3& q = mesh.normals[i];
        Vector3 wn = Vector3(c00 * q.x + c01 * q.y + c02 * q.z, c10 * q.x + c11 * q.y + c12 * q.z,
                             c20 * q.x + c21 * q.y + c22 * q.z) *
                     side;
        wn = wn.normalized();
        front[i] = {v, Light(wn)};
        if (mesh.twoSided) back[i] = {v, Light(-wn)};
    }

    const Rgb rgb{color.r, color.g, color.b};
    const float alpha = Mathf::Clamp01(color.a);
    int drawn = 0;
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const ViewVert* tri[3] = {&front[mesh.indices[k]], &front[mesh.indices[k + 1]],
                                  &front[mesh.indices[k + 2]]};
        const Vector3 &pa = tri[0]->p, &pb = tri[1]->p, &pc = tri[2]->p;
        if (pa.z < view_.nearClip && pb.z < view_.nearClip && pc.z < view_.nearClip) continue;
        if (pa.z > view_.farClip && pb.z > view_.farClip && pc.z > view_.farClip) continue;
        float facing = Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), pa) * side;
        ViewVert in[3];
        if (facing >= 0) {
            if (!mesh.twoSided) continue;
            for (int j = 0; j < 3; ++j) in[j] = back[mesh.indices[k + j]];
        } else {
            for (int j = 0; j < 3; ++j) in[j] = *tri[j];
        }
        DrawClipped(in, 3, rgb, alpha);
        ++drawn;
    }
    return drawn;
}

void SceneRaster::DrawClipped(const ViewVert* in, int count, const Rgb& color, float alpha) {
    // Clips against the near plane (a triangle becomes at most a quad), then fans.
    ViewVert clipped[4];
    int out = 0;
    const float zn = view_.nearClip;
    for (int i = 0; i < count; ++i) {
        const ViewVert& a = in[i];
        const ViewVert& b = in[(i + 1) % count];
        bool ain = a.p.z >= zn, bin = b.p.z >= zn;
        if (ain) clipped[out++] = a;
        if (ain != bin && out < 4) {
            float s = (zn - a.p.z) / (b.p.z - a.p.z);
            clipped[out++] = {a.p + (b.p - a.p) * s, a.light + (b.light - a.light) * s};
        }
    }
    if (out < 3) return;
    Vert v[4];
    const float cx = 0.5f * view_.width, cy = 0.5f * view_.height;
    for (int i = 0; i < out; ++i) {
        float iz = 1.0f / clipped[i].p.z;
        v[i] = {cx + clipped[i].p.x * iz * sx_, cy - clipped[i].p.y * iz * sy_, iz, clipped[i].light};
    }
    for (int i = 1; i + 1 < out; ++i) Rasterise(v[0], v[i], v[i + 1], color, alpha);
}

void SceneRaster::Rasterise(const Vert& a0, const Vert& b0, const Vert& c0, const Rgb& color, float alpha) {
    const Vert* v[3] = {&a0, &b0, &c0};
    std::sort(v, v + 3, [](const Vert* p, const Vert* q) { return p->y < q->y; });
    const Vert &a = *v[0], &b = *v[1], &c = *v[2];
    const int w = target_.width(), h = target_.height();
    if (c.y - a.y < 1e-6f) return;
    int y0 = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
    int y1 = std::min(h, static_cast<int>(std::ceil(c.y - 0.5f)));
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    if (y0 >= y1 || maxX < 0 || minX > w) return;
    const int ia = static_cast<int>(alpha * 256.0f + 0.5f);
    const bool opaque = ia >= 256;
    for (int row = y0; row < y1; ++row) {
        float y = static_cast<float>(row) + 0.5f;
        float tl = (y - a.y) / (c.y - a.y);
        float xl = a.x + (c.x - a.x) * tl, zl = a.invZ + (c.invZ - a.invZ) * tl,
              ll = a.light + (c.light - a.light) * tl;
        float xr, zr, lr;
        if (y < b.y) {
            float ts = b.y - a.y > 1e-9f ? (y - a.y) / (b.y - a.y) : 0.0f;
            xr = a.x + (b.x - a.x) * ts, zr = a.invZ + (b.invZ - a.invZ) * ts,
            lr = a.light + (b.light - a.light) * ts;
        } else {
            float ts = c.y - b.y > 1e-9f ? (y - b.y) / (c.y - b.y) : 1.0f;
            xr = b.x + (c.x - b.x) * ts, zr = b.invZ + (c.invZ - b.invZ) * ts,
            lr = b.light + (c.light - b.light) * ts;
        }
        if (xl > xr) {
            std::swap(xl, xr);
            std::swap(zl, zr);
            std::swap(ll, lr);
        }
        int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
        int x1 = std::min(w, static_cast<int>(std::ceil(xr - 0.5f)));
        if (x0 >= x1) continue;
        float span = xr - xl;
        float dz = span > 1e-9f ? (zr - zl) / span : 0.0f, dl = span > 1e-9f ? (lr - ll) / span : 0.0f;
        float off = static_cast<float>(x0) + 0.5f - xl;
        float z = zl + dz * off, l = ll + dl * off;
        float* depth = depth_.data() + static_cast<size_t>(row) * w;
        uint8_t* px = target_.Row(row) + x0 * 4;
        const float cr = color.r * 255.0f, cg = color.g * 255.0f, cb = color.b * 255.0f;
        for (int x = x0; x < x1; ++x, px += 4, z += dz, l += dl) {
            if (z <= depth[x]) continue;
            float lit = l > 1.0f ? 1.0f : l;
            int r = static_cast<int>(cr * lit), g = static_cast<int>(cg * lit),
                bl = static_cast<int>(cb * lit);
            if (opaque) {
                depth[x] = z;
                px[0] = static_cast<uint8_t>(std::min(r, 255));
                px[1] = static_cast<uint8_t>(std::min(g, 255));
                px[2] = static_cast<uint8_t>(std::min(bl, 255));
            } else {
                px[0] = static_cast<uint8_t>(px[0] + (((std::min(r, 255) - px[0]) * ia) >> 8));
                px[1] = static_cast<uint8_t>(px[1] + (((std::min(g, 255) - px[1]) * ia) >> 8));
                px[2] = static_cast<uint8_t>(px[2] + (((std::min(bl, 255) - px[2]) * ia) >> 8));
            }
        }
    }
}

// ---------------------------------------------------------------- 2D

namespace {

struct InverseMap {
    Vector2 origin, ex, ey;
    float det = 0;
    bool Valid() const { return std::fabs(det) > 1e-9f; }
    // s, t in 0..1 over the quad
    void Map(float px, float py, float& s, float& t) const {
        float dx = px - origin.x, dy = py - origin.y;
        s = (dx * ey.y - dy * ey.x) / det;
        t = (ex.x * dy - ex.y * dx) / det;
    }
};

InverseMap MapOf(const Quad& q) {
    InverseMap m;
    m.origin = q.bl;
    m.ex = q.br - q.bl;
    m.ey = q.tl - q.bl;
    m.det = m.ex.x * m.ey.y - m.ex.y * m.ey.x;
    return m;
}

inline int Alpha255(float a) {
    return a <= 0 ? 0 : a >= 1 ? 255 : static_cast<int>(a * 255.0f + 0.5f);
}

}  // namespace

namespace {

float Linear(float c) {
    c = Mathf::Clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

struct LinearTable {
    float v[256];
    LinearTable() {
        for (int i = 0; i < 256; ++i) v[i] = Linear(static_cast<float>(i) / 255.0f);
    }
};

}  // namespace

float RelativeLuminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(float a, float b) {
    if (a < b) std::swap(a, b);
    return (a + 0.05f) / (b + 0.05f);
}

Color ReadableOn(const Color& text, float background) {
    if (background < 0 || ContrastRatio(RelativeLuminance(text), background) >= kReadableContrast)
        return text;
    const Color light(1.0f, 1.0f, 1.0f, text.a), dark(0.08f, 0.09f, 0.12f, text.a);
    return ContrastRatio(RelativeLuminance(light), background) >=
                   ContrastRatio(RelativeLuminance(dark), background)
               ? light
               : dark;
}

LuminanceStats Painter::Luminance(int x0, int y0, int x1, int y1, int step) const {
    static const LinearTable table;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, target_.width()), y1 = std::min(y1, target_.height());
    step = std::max(1, step);
    LuminanceStats out;
    float sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += step) {
        const uint8_t* p = target_.Row(y) + x0 * 4;
        for (int x = x0; x < x1; x += step, p += 4 * step) {
            float l = 0.2126f * table.v[p[0]] + 0.7152f * table.v[p[1]] + 0.0722f * table.v[p[2]];
            sum += l;
            out.low = std::min(out.low, l), out.high = std::max(out.high, l);
            ++n;
        }
    }
    if (n) out.mean = sum / static_cast<float>(n);
    return out;
}

Painter::Painter(PixelBuffer& target) : target_(target) {
    ResetClip();
}

void Painter::SetClip(int x0, int y0, int x1, int y1) {
    clip_ = {std::max(0, x0), std::max(0, y0), std::min(target_.width(), x1), std::min(target_.height(), y1)};
}

void Painter::ResetClip() {
    clip_ = {0, 0, target_.width(), target_.height()};
}

Color Painter::Gray(const Color& c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

Painter::Box Painter::Bounds(const Quad& q) const {
    float x0 = std::min({q.bl.x, q.tl.x, q.tr.x, q.br.x}), x1 = std::max({q.bl.x, q.tl.x, q.tr.x, q.br.x});
    float y0 = std::min({q.bl.y, q.tl.y, q.tr.y, q.br.y}), y1 = std::max({q.bl.y, q.tl.y, q.tr.y, q.br.y});
    Box b{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
          static_cast<int>(std::ceil(y1))};
    b.x0 = std::max(b.x0, clip_.x0);
    b.y0 = std::max(b.y0, clip_.y0);
    b.x1 = std::min(b.x1, clip_.x1);
    b.y1 = std::min(b.y1, clip_.y1);
    return b;
}

inline void Painter::Blend(uint8_t* p, int r, int g, int b, int a) const {
    if (a >= 255) {
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
        return;
    }
    int ia = 255 - a;
    p[0] = static_cast<uint8_t>((r * a + p[0] * ia + 127) / 255);
    p[1] = static_cast<uint8_t>((g * a + p[1] * ia + 127) / 255);
    p[2] = static_cast<uint8_t>((b * a + p[2] * ia + 127) / 255);
}

void Painter::FillRoundedQuad(const Quad& q, float radius, const Color& color, float shade) {
    if (color.a <= 0.0f) return;
    InverseMap m = MapOf(q);
    if (!m.Valid()) return;
    Box box = Bounds(q);
    const float w = q.size.x, h = q.size.y;
    const float hx = 0.5f * w, hy = 0.5f * h;
    radius = Mathf::Clamp(radius, 0.0f, Mathf::Min(hx, hy));
    // One target pixel in local units (the quad may be scaled).
    const float pixel = Mathf::Max(1e-6f, w / Mathf::Max(1e-6f, m.ex.magnitude()));
    const float inv = 1.0f / pixel;
    const bool axisAligned = std::fabs(m.ex.y) < 1e-4f && std::fabs(m.ey.x) < 1e-4f;
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        float py = static_cast<float>(row) + 0.5f;
        float s, t;
        m.Map(static_cast<float>(box.x0) + 0.5f, py, s, t);
        float k = 1.0f + shade * (t - 0.5f);
        int r = Alpha255(color.r * k), g = Alpha255(color.g * k), b = Alpha255(color.b * k);
        float ly = t * h;
        bool middle = axisAligned && ly > radius && ly < h - radius;
        // Columns between the corners all have the row's vertical coverage: one constant-colour span.
        int spanFrom = box.x1, spanTo = box.x1;
        int spanAlpha = 0;
        if (axisAligned && m.ex.x > 0) {
            float dv = std::fabs(ly - hy) - hy;
            float cover = Mathf::Clamp01(0.5f - dv * inv);
            float inset = (middle ? 0.0f : radius) + 0.5f * pixel;
            float lx0 = (static_cast<float>(box.x0) + 0.5f - m.origin.x) / m.ex.x * w, dl = w / m.ex.x;
            spanFrom = std::max(box.x0, box.x0 + static_cast<int>(std::ceil((inset - lx0) / dl)));
            spanTo = std::min(box.x1, box.x0 + static_cast<int>(std::floor((w - inset - lx0) / dl)) + 1);
            if (spanTo <= spanFrom) spanFrom = spanTo = box.x1;
            spanAlpha = Alpha255(color.a * cover);
        }
        auto edgePixel = [&](int col) {
            float px = static_cast<float>(col) + 0.5f;
            float lx;
            if (axisAligned) {
                lx = (px - m.origin.x) / m.ex.x * w;
            } else {
                m.Map(px, py, s, t);
                lx = s * w;
                ly = t * h;
            }
            float d;
            if (middle) {
                d = Mathf::Max(std::fabs(lx - hx) - hx, std::fabs(ly - hy) - hy);
            } else {
                float qx = std::fabs(lx - hx) - (hx - radius), qy = std::fabs(ly - hy) - (hy - radius);
                float ox = Mathf::Max(qx, 0.0f), oy = Mathf::Max(qy, 0.0f);
                d = std::sqrt(ox * ox + oy * oy) + Mathf::Min(Mathf::Max(qx, qy), 0.0f) - radius;
            }
            float cover = 0.5f - d * inv;
            if (cover <= 0.0f) return;
            int a = Alpha255(color.a * Mathf::Min(cover, 1.0f));
            if (a > 0) Blend(line + col * 4, r, g, b, a);
        };
        for (int col = box.x0; col < spanFrom; ++col) edgePixel(col);
        if (spanFrom < spanTo) BlendSpan(line + spanFrom * 4, spanTo - spanFrom, r, g, b, spanAlpha);
        for (int col = std::max(spanTo, spanFrom); col < box.x1; ++col) edgePixel(col);
    }
}

void Painter::BlendSpan(uint8_t* p, int count, int r, int g, int b, int a) const {
    if (a <= 0 || count <= 0) return;
    // Two channels a lane: red and blue, green and alpha (alpha stays opaque: source alpha 255).
    const uint32_t src = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                         static_cast<uint32_t>(b) << 16 | 0xFF000000u;
    if (a >= 255) {
        for (int i = 0; i < count; ++i) std::memcpy(p + i * 4, &src, 4);
        return;
    }
    const uint32_t ua = static_cast<uint32_t>(a), ia = 255u - ua;
    const uint32_t srcRB = (src & 0x00FF00FFu) * ua, srcGA = ((src >> 8) & 0x00FF00FFu) * ua;
    for (int i = 0; i < count; ++i) {
        uint32_t d;
        std::memcpy(&d, p + i * 4, 4);
        uint32_t rb = (d & 0x00FF00FFu) * ia + srcRB + 0x00800080u;
        uint32_t ga = ((d >> 8) & 0x00FF00FFu) * ia + srcGA + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        d = rb | (ga << 8);
        std::memcpy(p + i * 4, &d, 4);
    }
}

void Painter::DrawTexture(const Quad& q, const Texture2D& tex, const Rect& uv, const Color& tint, bool gray) {
    if (tint.a <= 0.0f || tex.width() <= 0 || tex.height() <= 0) return;
    InverseMap m = MapOf(q);
    if (!m.Valid()) return;
    Box box = Bounds(q);
    const int tw = tex.width(), th = tex.height();
    const uint8_t* texels = tex.pixels().data();
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        for (int col = box.x0; col < box.x1; ++col) {
            float s, t;
            m.Map(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f, s, t);
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            float u = uv.x + s * uv.width, v = uv.y + t * uv.height;
            int tx = std::clamp(static_cast<int>(std::floor(u * tw)), 0, tw - 1);
            int ty = std::clamp(static_cast<int>(std::floor(v * th)), 0, th - 1);
            const uint8_t* p = texels + (static_cast<size_t>(ty) * tw + tx) * 4;
            Color c(p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b,
                    p[3] / 255.0f * tint.a);
            if (gray) c = Gray(c);
            int a = Alpha255(c.a);
            if (a > 0) Blend(line + col * 4, Alpha255(c.r), Alpha255(c.g), Alpha255(c.b), a);
        }
    }
}

void Painter::DrawShape(const Quad& q, const ShapeFn& shape) {
    InverseMap m = MapOf(q);
    if (!m.Valid()) return;
    Box box = Bounds(q);
    const float pixel = q.size.x / Mathf::Max(1e-6f, m.ex.magnitude());
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        for (int col = box.x0; col < box.x1; ++col) {
            float s, t;
            m.Map(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f, s, t);
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            Color c = shape(s * q.size.x, t * q.size.y, pixel);
            int a = Alpha255(c.a);
            if (a > 0) Blend(line + col * 4, Alpha255(c.r), Alpha255(c.g), Alpha255(c.b), a);
        }
    }
}

void Painter::FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    int alpha = Alpha255(color.a);
    if (alpha <= 0) return;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) return;
    if (area < 0) std::swap(b, c);
    Quad q{a, b, c, c, {}};
    Box box = Bounds(q);
    int r = Alpha255(color.r), g = Alpha255(color.g), bl = Alpha255(color.b);
    auto edge = [](const Vector2& p, const Vector2& q2, float x, float y) {
        return (q2.x - p.x) * (y - p.y) - (q2.y - p.y) * (x - p.x);
    };
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        float y = static_cast<float>(row) + 0.5f;
        for (int col = box.x0; col < box.x1; ++col) {
            float x = static_cast<float>(col) + 0.5f;
            if (edge(a, b, x, y) < 0 || edge(b, c, x, y) < 0 || edge(c, a, x, y) < 0) continue;
            Blend(line + col * 4, r, g, bl, alpha);
        }
    }
}

void Painter::BlitImage(int x, int y, const PixelBuffer& image, const Color& tint) {
    int ta = Alpha255(tint.a);
    if (ta <= 0) return;
    int tr = Alpha255(tint.r), tg = Alpha255(tint.g), tb = Alpha255(tint.b);
    int x0 = std::max(x, clip_.x0), x1 = std::min(x + image.width(), clip_.x1);
    int y0 = std::max(y, clip_.y0), y1 = std::min(y + image.height(), clip_.y1);
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = image.Row(row - y);
        uint8_t* line = target_.Row(row);
        for (int col = x0; col < x1; ++col) {
            const uint8_t* p = src + (col - x) * 4;
            if (p[3] == 0) continue;
            Blend(line + col * 4, (p[0] * tr + 127) / 255, (p[1] * tg + 127) / 255, (p[2] * tb + 127) / 255,
                  (p[3] * ta + 127) / 255);
        }
    }
}

void Painter::BlitMask(int x, int y, int w, int h, const uint8_t* alpha, int stride, const Color& color) {
    int ca = Alpha255(color.a);
    if (ca <= 0) return;
    int r = Alpha255(color.r), g = Alpha255(color.g), b = Alpha255(color.b);
    int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
    int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = alpha + static_cast<size_t>(row - y) * stride;
        uint8_t* line = target_.Row(row);
        for (int col = x0; col < x1; ++col) {
            int a = src[col - x];
            if (a == 0) continue;
            Blend(line + col * 4, r, g, b, (a * ca + 127) / 255);
        }
    }
}

}  // namespace engine::render
