/*
 * Turns meshes into screen triangles and fills them over a sky and ground, row by row.
 * Transforming, lighting, culling and clipping happen at once on the calling thread and leave
 * finished triangles in a queue; filling happens later, in bands of rows, through Flush or a
 * caller's own DrawRows followed by Drawn. A freshly computed background is painted immediately,
 * while one found in the cache waits as a copy job that runs before the triangles. The target, the
 * depth buffer and a cache in use must therefore outlive the waiting work.
 */
#include "engine/render/SceneRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/BandPool.h"

namespace engine::render {

namespace {

const Vector3 kToLight = Vector3(-0.35f, 0.8f, -0.45f).normalized();
constexpr float kAmbient = 0.45f;
constexpr float kDiffuse = 0.6f;

// Ranges from 0.45 facing away from the light to 1.05 facing it; Rasterise caps the value at 1.
inline float Light(const Vector3& worldNormal) {
    return kAmbient + kDiffuse * Mathf::Max(0.0f, Vector3::Dot(worldNormal, kToLight));
}

}  // namespace

SceneRaster::SceneRaster(PixelBuffer& target, std::vector<float>& depth, const View& view)
    : target_(target), depth_(depth), view_(view) {
    // No fill: the background writes every depth, and a view without one clears it itself.
    depth_.resize(static_cast<size_t>(target.width()) * target.height());
    // Pixels per unit of x / z and y / z. For 800 x 600 with a tangent of 0.5 and an aspect of 4/3
    // both are 600; an aspect other than width / height stretches the picture.
    sx_ = 0.5f * static_cast<float>(view.width) / (view.tanHalfFov * view.aspect);
    sy_ = 0.5f * static_cast<float>(view.height) / view.tanHalfFov;
}

// A field added to View that changes the background must be compared here too, or a stale cached
// picture would be shown.
bool View::SameAs(const View& o) const {
    return position == o.position && right == o.right && up == o.up && forward == o.forward &&
           tanHalfFov == o.tanHalfFov && aspect == o.aspect && nearClip == o.nearClip &&
           farClip == o.farClip && width == o.width && height == o.height;
}

void SceneRaster::DrawBackground(BackgroundCache* cache, const BackgroundColours& colours) {
    if (cache && cache->valid && cache->view.SameAs(view_) && cache->colours == colours &&
        cache->colour.width() == target_.width() && cache->colour.height() == target_.height()) {
        const size_t w = static_cast<size_t>(target_.width());
        // Only the pointer to the cache is captured and the copy runs at the next flush, so the
        // cache must not change before then. Each band is copied as one block, which relies on the
        // rows lying next to each other in memory.
        background_ = [this, cache, w](int from, int to) {
            std::memcpy(target_.Row(from), cache->colour.Row(from), (to - from) * w * 4);
            std::memcpy(depth_.data() + from * w, cache->depth.data() + from * w, (to - from) * w * sizeof(float));
        };
        // A copy is cheap a pixel: a few threads share it.
        backgroundPixels_ = static_cast<long long>(w) * target_.height() / 4;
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
    // With the eye at ground level or below there is no ground to hit; rays pointing down then get
    // the plain horizon colour.
    const bool above = eye.y > 0.01f;
    // A pixel's ray is forward + right * a + up * b: its view depth is 1, so the ground's depth along it
    // is the ray's length to the ground in view units.
    const float stepA = 1.0f / sx_;
    // How much the ray changes from one pixel to the next on its right.
    const float rx = view_.right.x * stepA, ry = view_.right.y * stepA, rz = view_.right.z * stepA;
    // e is the sine of the ray's elevation, 0 to 1. The easing takes 0.5 to 0.75, so the colour
    // changes fastest near the horizon.
    auto sky = [&](float e, float out[3]) {
        e = e * (2.0f - e);
        for (int k = 0; k < 3; ++k) out[k] = horizon[k] + (zenith[k] - horizon[k]) * e;
    };
    // Caps at 1 because the brighter stripes may exceed it. There is no lower cap: colours must
    // not be negative.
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
            // Row 0 is the top, where b is largest. With h = 600 and sy_ = 600 it is 299.5 / 600,
            // about 0.499, at the pixel's centre.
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
                    // The ray is not of unit length and grows towards the sides, so the elevation
                    // varies along the row even though y does not.
                    float x = dx + rx * col, y = dy, zz = dz + rz * col;
                    return y > 0 ? y / std::sqrt(x * x + y * y + zz * zz) : 0.0f;
                };
                // Zero stands for infinitely far: any mesh in front of the eye has a larger 1/z
                // and wins.
                std::fill(z, z + w, 0.0f);
                sky(elevation(0), c1);
                for (int col = 0; col < w; col += step) {
                    // The end of one stretch is the start of the next, so each elevation is
                    // computed once.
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
                // Solves eye.y + dy * t = 0. From 2 units up with dy = -0.1, t is 20 and the
                // stored depth 0.05. The cap keeps rays near the horizon finite.
                float t = Mathf::Min(-eye.y / dy, maxDepth);
                // Haze reaches one half at depth 90 and nears 1 beyond; at depth 20 it is about
                // 0.18.
                float fog = t / (t + 90.0f), keep = 1 - fog;
                uint32_t colours[4];  // by lane and stripe
                // Depth and haze are the same along the row, so only four colours can occur: bit 0
                // of k picks the lane, bit 1 the stripe.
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
                    // Truncating a negative number rounds towards zero, which would make the lane
                    // at the origin twice as wide. Adding 4096, an even number, avoids that and
                    // keeps the parity: -0.3 becomes 4095, odd, and 0.3 becomes 4096, even.
                    int k = (static_cast<int>(gx + sgx * fc + 4096.0f) & 1) |
                            ((static_cast<int>(gz + sgz * fc + 4096.0f) & 1) << 1);
                    std::memcpy(px + col * 4, &colours[k], 4);
                }
                continue;
            }
            // With roll the horizon can cross a row, so each pixel chooses sky or ground and works
            // out its own depth.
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
                    z[col] = 0.0f;
                    sky(dy > 0 ? dy / std::sqrt(dx * dx + dy * dy + dz * dz) : 0.0f, c);
                }
                store(px, c);
            }
        }
    };
    // Drawn at once: its rows are worked out from the many values above, which a band job kept for later
    // would have to read back from memory after every pixel it stores.
    BandPool::Shared().Rows(h, rows);
    // A view seen for the first time is likely moving: storing it would cost more than it saves, so the
    // background is kept only once the same view comes a second time.
    if (cache && !(cache->lastValid && cache->last.SameAs(view_) && cache->lastColours == colours)) {
        // An earlier stored copy is left alone and stays valid for its own view. For a still
        // camera the first frame is noted here, the second stores and the third copies.
        cache->last = view_;
        cache->lastColours = colours;
        cache->lastValid = true;
        return;
    }
    if (cache) {
        cache->view = view_;
        cache->colours = colours;
        // The copy has to be taken now, while this pass's meshes are still queued and have not
        // been painted over the background.
        cache->colour = target_;
        cache->depth = depth_;
        cache->valid = true;
    }
}

// The queue gets copies of everything it needs, so the mesh may go away before the flush. The
// count returned is of triangles that passed the culling; clipping may still split one in two.
int SceneRaster::DrawMesh(const TriMesh& mesh, const Matrix4x4& m, const Color& color) {
    if (color.a <= 0.0f) return 0;
    // The 3x3 part and its cofactors (the inverse transpose times the determinant) for the normals.
    const float a00 = m(0, 0), a01 = m(0, 1), a02 = m(0, 2), a10 = m(1, 0), a11 = m(1, 1), a12 = m(1, 2),
                a20 = m(2, 0), a21 = m(2, 1), a22 = m(2, 2);
    // Multiplying normals by the plain matrix would tilt them under uneven scale. For scale (2, 1,
    // 1) the cofactors are (1, 2, 2), so normal (1, 1, 0) becomes (1, 2, 0) before normalising.
    const float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
    const float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
    const float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
    const float det = a00 * c00 + a01 * c01 + a02 * c02;
    // A model squashed flat has no usable normals or facing, so it is left out.
    if (std::fabs(det) < 1e-30f) return 0;
    // A mirroring matrix reverses both the cofactor normals and the winding; this sign undoes
    // both.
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
        // z is the depth along the view direction, not the distance to the eye.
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
        // Skipped only when all three corners lie beyond the same plane. A triangle crossing the
        // near plane is cut in DrawClipped; one crossing the far plane is drawn whole.
        if (pa.z < view_.nearClip && pb.z < view_.nearClip && pc.z < view_.nearClip) continue;
        if (pa.z > view_.farClip && pb.z > view_.farClip && pc.z > view_.farClip) continue;
        // The eye is the origin here, so a positive value means the outward side points away from
        // it. Edge-on, at 0, counts as turned away.
        float facing = Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), pa) * side;
        ViewVert in[3];
        if (facing >= 0) {
            if (!mesh.twoSided) continue;
            // Seen from behind, the same corners are used with the light of the reversed normal.
            for (int j = 0; j < 3; ++j) in[j] = back[mesh.indices[k + j]];
        } else {
            for (int j = 0; j < 3; ++j) in[j] = *tri[j];
        }
        DrawClipped(in, 3, rgb, alpha);
        ++drawn;
    }
    return drawn;
}

// Expects a triangle and a near plane above zero, since what remains is divided by its depth.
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
        // Each edge that crosses the plane adds its crossing point. With the plane at 0.3, from z
        // = 0.1 to 0.5, s is 0.5. One corner inside gives three points, two give four.
        if (ain != bin && out < 4) {
            float s = (zn - a.p.z) / (b.p.z - a.p.z);
            clipped[out++] = {a.p + (b.p - a.p) * s, a.light + (b.light - a.light) * s};
        }
    }
    if (out < 3) return;
    Vert v[4];
    const float cx = 0.5f * view_.width, cy = 0.5f * view_.height;
    for (int i = 0; i < out; ++i) {
        // 1/z, unlike z, varies linearly across the screen, so Rasterise can step it by plain
        // addition. Light is stepped the same way, without perspective correction.
        float iz = 1.0f / clipped[i].p.z;
        v[i] = {cx + clipped[i].p.x * iz * sx_, cy - clipped[i].p.y * iz * sy_, iz, clipped[i].light};
    }
    for (int i = 1; i + 1 < out; ++i) pending_.push_back({v[0], v[i], v[i + 1], color, alpha});
}

void SceneRaster::Flush() {
    // Makes a second flush, or the destructor's after one, do nothing.
    if (pending_.empty() && !background_) return;
    BandPool::Shared().Rows(
        target_.height(), [this](int from, int to) { DrawRows(from, to); }, WaitingPixels());
    Drawn();
}

// Every band draws every triangle in order over its own rows, so each pixel sees the same sequence of depth
// tests and blends as a single pass would.
void SceneRaster::DrawRows(int from, int to) const {
    // Must come first: it overwrites colour and depth without a test.
    if (background_) background_(from, to);
    for (const Pending& t : pending_) Rasterise(t.a, t.b, t.c, t.color, t.alpha, from, to);
}

// After a caller's own DrawRows this must be called, or the destructor's flush would draw
// everything again and blend translucent triangles twice.
void SceneRaster::Drawn() {
    pending_.clear();
    background_ = nullptr;
    backgroundPixels_ = 0;
}

long long SceneRaster::WaitingPixels() const {
    // The triangles' boxes on the target tell how much work there is, so a few small ones wake no threads.
    const float w = static_cast<float>(target_.width()), h = static_cast<float>(target_.height());
    double pixels = 0;
    for (const Pending& t : pending_) {
        const float x0 = std::max(0.0f, std::min({t.a.x, t.b.x, t.c.x})),
                    x1 = std::min(w, std::max({t.a.x, t.b.x, t.c.x}));
        const float y0 = std::max(0.0f, std::min({t.a.y, t.b.y, t.c.y})),
                    y1 = std::min(h, std::max({t.a.y, t.b.y, t.c.y}));
        // A triangle covers at most half of its box, here cut to the target.
        if (x1 > x0 && y1 > y0) pixels += 0.5 * (x1 - x0) * (y1 - y0);
    }
    // The 64 a triangle stands for its set-up: one with a 100 x 40 box counts 2064.
    return backgroundPixels_ + static_cast<long long>(pixels) + static_cast<long long>(pending_.size()) * 64;
}

// Walks the rows between the long edge a-c and the shorter edges a-b, then b-c. It writes without
// locks, so bands running together must not share rows.
void SceneRaster::Rasterise(const Vert& a0, const Vert& b0, const Vert& c0, const Rgb& color, float alpha,
                            int rowFrom, int rowTo) const {
    const Vert* v[3] = {&a0, &b0, &c0};
    std::sort(v, v + 3, [](const Vert* p, const Vert* q) { return p->y < q->y; });
    const Vert &a = *v[0], &b = *v[1], &c = *v[2];
    const int w = target_.width(), h = target_.height();
    if (c.y - a.y < 1e-6f) return;
    // A row belongs to the triangle when its centre lies from the top up to, but not including,
    // the bottom: a top at 10.2 starts at row 10, at 10.6 at row 11. Triangles sharing an edge
    // thus neither overlap nor leave a gap.
    int y0 = std::max(rowFrom, static_cast<int>(std::ceil(a.y - 0.5f)));
    int y1 = std::min(std::min(h, rowTo), static_cast<int>(std::ceil(c.y - 0.5f)));
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    if (y0 >= y1 || maxX < 0 || minX > w) return;
    // Alpha in 256ths, so that blending can shift instead of divide. From about 0.998 it rounds to
    // 256 and counts as opaque.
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
        // Whether the long edge is on the left depends on where b lies.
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
        // Moves the start values from the edge to the first pixel's centre. It also covers a left
        // side cut by the target: with xl = -3.2, x0 is 0 and off is 3.7.
        float off = static_cast<float>(x0) + 0.5f - xl;
        float z = zl + dz * off, l = ll + dl * off;
        float* depth = depth_.data() + static_cast<size_t>(row) * w;
        uint8_t* px = target_.Row(row) + x0 * 4;
        const float cr = color.r * 255.0f, cg = color.g * 255.0f, cb = color.b * 255.0f;
        for (int x = x0; x < x1; ++x, px += 4, z += dz, l += dl) {
            // A larger 1/z is nearer. On a tie the earlier triangle stays.
            if (z <= depth[x]) continue;
            float lit = l > 1.0f ? 1.0f : l;
            int r = static_cast<int>(cr * lit), g = static_cast<int>(cg * lit),
                bl = static_cast<int>(cb * lit);
            // Translucent pixels are tested against the depth but do not write it, so the caller
            // has to draw them after the opaque ones and from far to near.
            if (opaque) {
                depth[x] = z;
                px[0] = static_cast<uint8_t>(std::min(r, 255));
                px[1] = static_cast<uint8_t>(std::min(g, 255));
                px[2] = static_cast<uint8_t>(std::min(bl, 255));
            } else {
                // Moves the old value towards the new by ia / 256: from 100 towards 200 with ia =
                // 128 gives 150.
                px[0] = static_cast<uint8_t>(px[0] + (((std::min(r, 255) - px[0]) * ia) >> 8));
                px[1] = static_cast<uint8_t>(px[1] + (((std::min(g, 255) - px[1]) * ia) >> 8));
                px[2] = static_cast<uint8_t>(px[2] + (((std::min(bl, 255) - px[2]) * ia) >> 8));
            }
        }
    }
}

}  // namespace engine::render
