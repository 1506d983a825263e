/*
 * Answers ray queries and reports trigger contacts over one shared list of enabled colliders. A
 * ray is first tested against a cached enclosing sphere, then carried into the collider's local
 * space, where each shape has its own exact test. Overlap compares world boxes and then runs a GJK
 * search that needs only the farthest point of each shape in a given direction. The engine calls
 * StepTriggers in its Early phase; it compares the pairs touching now with those of the previous
 * pass to choose between enter, stay and exit calls.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneVersion.h"

namespace engine {

namespace {

struct Registry {
    std::vector<Collider*> colliders;
    // Trigger contacts of the last pass, by the two colliders' instance ids.
    std::map<std::pair<int, int>, std::pair<Handle<Collider>, Handle<Collider>>> contacts;
    bool system_added = false;
    bool hook_added = false;
};

Registry& R() {
    static Registry r;
    // The flag is set before the hook is added, so the R() calls inside the hook find it set and
    // do not add another. The hook empties both containers but leaves the flags alone.
    if (!r.hook_added) {
        r.hook_added = true;
        Engine::AddResetHook([] {
            R().colliders.clear();
            R().contacts.clear();
        });
    }
    return r;
}

void EnsureSystem() {
    auto& r = R();
    if (r.system_added) return;
    r.system_added = true;
    Engine::AddSystem(SystemPhase::Early, [] { Physics::StepTriggers(); });
}

// The null test must come first, as the other two dereference the pointer.
bool Usable(const Collider* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }

// The linear part of an affine matrix applied transposed (for supports and normals).
Vector3 MulTransposed(const Matrix4x4& m, const Vector3& v) {
    return {m(0, 0) * v.x + m(1, 0) * v.y + m(2, 0) * v.z, m(0, 1) * v.x + m(1, 1) * v.y + m(2, 1) * v.z,
            m(0, 2) * v.x + m(1, 2) * v.y + m(2, 2) * v.z};
}

float Axis(const Vector3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
Vector3 AxisVector(int a) { return a == 0 ? Vector3::right() : (a == 1 ? Vector3::up() : Vector3::forward()); }

// Entry of a ray into a sphere; false when the origin is inside or the sphere is missed.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxT, float& t) {
    Vector3 oc = o - c;
    float a = Vector3::Dot(d, d);
    // Solves |oc + t*d| = r as a quadratic in t and takes the smaller root, the entry point. From
    // z = -5 along +z towards a unit sphere at the origin: a = 1, b = -10, cc = 24, disc = 4, so
    // t0 = 4. The direction need not have unit length; t is then measured in multiples of d.
    float b = 2 * Vector3::Dot(oc, d);
    float cc = Vector3::Dot(oc, oc) - r * r;
    if (cc <= 0 || a <= 0) return false;
    float disc = b * b - 4 * a * cc;
    if (disc < 0) return false;
    float t0 = (-b - std::sqrt(disc)) / (2 * a);
    if (t0 < 0 || t0 > maxT) return false;
    t = t0;
    return true;
}

// Entry into the side of an infinite cylinder along axis `a` through c, limited to
// |u - cu| <= half.
bool RayCylinderSide(const Vector3& o, const Vector3& d, const Vector3& c, float r, int a, float half,
                     float maxT, float& t, Vector3& n) {
    // The two axes across the cylinder; the quadratic below works in that plane alone and ignores
    // movement along the axis.
    int i = (a + 1) % 3, j = (a + 2) % 3;
    float ov = Axis(o, i) - Axis(c, i), ow = Axis(o, j) - Axis(c, j);
    float dv = Axis(d, i), dw = Axis(d, j);
    float qa = dv * dv + dw * dw;
    float qc = ov * ov + ow * ow - r * r;
    // A ray parallel to the axis never crosses the side, and dividing by its tiny qa would blow
    // up. An origin within the radius cannot enter through the side either.
    if (qa <= 1e-12f || qc <= 0) return false;
    float qb = 2 * (ov * dv + ow * dw);
    float disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return false;
    float t0 = (-qb - std::sqrt(disc)) / (2 * qa);
    if (t0 < 0 || t0 > maxT) return false;
    // The infinite cylinder was hit; now check that the entry lies within the finite length,
    // measured from the centre.
    float u = Axis(o, a) + t0 * Axis(d, a) - Axis(c, a);
    if (std::fabs(u) > half) return false;
    t = t0;
    float nv = (ov + t0 * dv) / r, nw = (ow + t0 * dw) / r;
    n = AxisVector(i) * nv + AxisVector(j) * nw;
    return true;
}

// Support point of a collider's world shape in world direction d.
Vector3 Support(const Collider* c, const Matrix4x4& m, const Vector3& d) {
    // The farthest point of the transformed shape along d maximises d·(Mx), which equals (Mᵀd)·x.
    // The search can therefore run in local space with the transposed direction, and only the
    // result is transformed back.
    Vector3 dl = MulTransposed(m, d);
    Vector3 local;
    auto unit = [](const Vector3& v) {
        float len = v.magnitude();
        // The zero fallback leaves the point on the axis or at the centre instead of dividing by a
        // vanishing length.
        return len > 1e-12f ? v / len : Vector3::zero();
    };
    if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
        Vector3 h = b->size * 0.5f;
        local = b->center + Vector3{dl.x >= 0 ? h.x : -h.x, dl.y >= 0 ? h.y : -h.y, dl.z >= 0 ? h.z : -h.z};
    } else if (auto* s = dynamic_cast<const SphereCollider*>(c)) {
        local = s->center + unit(dl) * s->radius;
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
        float half = std::max(0.0f, cap->height * 0.5f - cap->radius);
        Vector3 axis = AxisVector(cap->direction);
        local = cap->center + axis * (Axis(dl, cap->direction) >= 0 ? half : -half) + unit(dl) * cap->radius;
    } else if (auto* cyl = dynamic_cast<const CylinderCollider*>(c)) {
        Vector3 axis = AxisVector(cyl->direction);
        // For a cylinder the rim point depends only on the part of the direction across the axis;
        // the end is chosen separately by the sign along it.
        Vector3 radial = dl - axis * Axis(dl, cyl->direction);
        local = cyl->center + axis * (Axis(dl, cyl->direction) >= 0 ? cyl->height * 0.5f : -cyl->height * 0.5f) +
                unit(radial) * cyl->radius;
    } else {
        // Any other collider type is treated as its local bounding box.
        Bounds lb = c->LocalBounds();
        Vector3 h = lb.extents;
        local = lb.center + Vector3{dl.x >= 0 ? h.x : -h.x, dl.y >= 0 ? h.y : -h.y, dl.z >= 0 ? h.z : -h.z};
    }
    return m.MultiplyPoint3x4(local);
}

// True when a and b point into the same half-space. The comparison is strict, so perpendicular
// vectors count as not facing each other.
bool Same(const Vector3& a, const Vector3& b) { return Vector3::Dot(a, b) > 0; }

// Boolean GJK over the Minkowski difference; the newest simplex point is first.
struct Simplex {
    std::array<Vector3, 4> p;
    int n = 0;
    void PushFront(const Vector3& v) {
        // Shifts from the back so nothing is overwritten before it is copied; when four points are
        // held, the oldest drops out.
        for (int i = std::min(n, 3); i > 0; --i) p[i] = p[i - 1];
        p[0] = v;
        n = std::min(n + 1, 4);
    }
    void Set(std::initializer_list<Vector3> list) {
        n = 0;
        for (auto& v : list) p[n++] = v;
    }
};

bool Line(Simplex& s, Vector3& d) {
    Vector3 a = s.p[0], b = s.p[1];
    Vector3 ab = b - a, ao = -a;
    if (Same(ab, ao)) {
        // The double cross product is perpendicular to ab and points from the segment to the
        // origin. With a = (1,1,0) and b = (-1,1,0) it gives (0,-4,0), straight down to the
        // origin.
        d = Vector3::Cross(Vector3::Cross(ab, ao), ab);
        if (d.sqrMagnitude() < 1e-14f) return true;  // the origin lies on the segment
    } else {
        s.Set({a});
        d = ao;
    }
    return false;
}

bool Triangle(Simplex& s, Vector3& d) {
    Vector3 a = s.p[0], b = s.p[1], c = s.p[2];
    Vector3 ab = b - a, ac = c - a, ao = -a;
    Vector3 abc = Vector3::Cross(ab, ac);
    // Finds the region holding the origin: beyond edge ac, beyond edge ab, or above or below the
    // face. Points that cannot help are dropped, and d is aimed from what remains towards the
    // origin.
    if (Same(Vector3::Cross(abc, ac), ao)) {
        if (Same(ac, ao)) {
            s.Set({a, c});
            d = Vector3::Cross(Vector3::Cross(ac, ao), ac);
            if (d.sqrMagnitude() < 1e-14f) return true;
        } else {
            s.Set({a, b});
            return Line(s, d);
        }
    } else if (Same(Vector3::Cross(ab, abc), ao)) {
        s.Set({a, b});
        return Line(s, d);
    } else {
        float side = Vector3::Dot(abc, ao);
        if (std::fabs(side) < 1e-12f) return true;  // the origin lies in the triangle
        if (side > 0) {
            d = abc;
        } else {
            // Swapping b and c flips the winding, so the triangle's normal agrees with d, the side
            // where the next point is sought. Tetrahedron relies on this for its face normals to
            // point outwards.
            s.Set({a, c, b});
            d = -abc;
        }
    }
    return false;
}

bool Tetrahedron(Simplex& s, Vector3& d) {
    Vector3 a = s.p[0], b = s.p[1], c = s.p[2], dd = s.p[3];
    Vector3 ab = b - a, ac = c - a, ad = dd - a, ao = -a;
    Vector3 abc = Vector3::Cross(ab, ac), acd = Vector3::Cross(ac, ad), adb = Vector3::Cross(ad, ab);
    // Only the three faces that meet at the newest point are tested. The search moved away from
    // the fourth towards the origin, so the origin cannot lie beyond that one. If it is outside
    // none of the three, it is enclosed.
    if (Same(abc, ao)) {
        s.Set({a, b, c});
        return Triangle(s, d);
    }
    if (Same(acd, ao)) {
        s.Set({a, c, dd});
        return Triangle(s, d);
    }
    if (Same(adb, ao)) {
        s.Set({a, dd, b});
        return Triangle(s, d);
    }
    return true;
}

bool NextSimplex(Simplex& s, Vector3& d) {
    switch (s.n) {
        case 2: return Line(s, d);
        case 3: return Triangle(s, d);
        case 4: return Tetrahedron(s, d);
    }
    return false;
}

bool Gjk(const Collider* a, const Matrix4x4& ma, const Collider* b, const Matrix4x4& mb) {
    // The farthest point of the difference shape A - B: A's extreme along d minus B's extreme the
    // other way. The shapes overlap when this difference contains the origin.
    auto support = [&](const Vector3& d) { return Support(a, ma, d) - Support(b, mb, -d); };
    Vector3 d = b->bounds().center - a->bounds().center;
    // Coinciding centres give no direction to start from, so an arbitrary one is used.
    if (d.sqrMagnitude() < 1e-12f) d = Vector3::right();
    Simplex s;
    Vector3 first = support(d);
    if (first.sqrMagnitude() < 1e-14f) return true;
    s.PushFront(first);
    d = -first;
    for (int iter = 0; iter < 64; ++iter) {
        Vector3 p = support(d);
        // Even the farthest point fails to reach the origin, so d separates the shapes. For unit
        // spheres at x = 0 and x = 3, the first point is (-1,0,0); searching along +x returns it
        // again, and the product is -1. Exact touching gives 0 and is not rejected here.
        if (Vector3::Dot(p, d) < 0) return false;
        s.PushFront(p);
        if (NextSimplex(s, d)) return true;
        if (d.sqrMagnitude() < 1e-14f) return true;
    }
    // A search still undecided after 64 rounds counts as an overlap.
    return true;
}

}  // namespace

// ---------------------------------------------------------------- colliders

void Collider::OnEnable() {
    EnsureSystem();
    auto& list = R().colliders;
    // The search keeps a collider from being listed twice, which would make queries and trigger
    // passes visit it twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Collider::OnDisable() { std::erase(R().colliders, this); }
void Collider::OnDestroy() { std::erase(R().colliders, this); }

Bounds Collider::bounds() const {
    Bounds lb = LocalBounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 mn = lb.min(), mx = lb.max();
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero());
    // The three low bits of i choose minimum or maximum per axis; i = 5 is max x, min y, max z.
    // All corners are needed because rotation can make any of them extreme. The result encloses
    // the turned local box, so it can be larger than the shape.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

void Collider::WorldSphere(Vector3& center, float& radius) const {
    // The sphere is recomputed only when SceneVersion::value differs from the stored number. A
    // change to the shape or transform that leaves that number alone keeps the old sphere in use.
    if (sphere_version_ != SceneVersion::value) {
        Bounds lb = LocalBounds();
        Matrix4x4 m = transform()->localToWorldMatrix();
        sphere_center_ = m.MultiplyPoint3x4(lb.center);
        // The longest axis of the linear part bounds how far the box corners can reach.
        float sx = m.MultiplyVector(Vector3::right()).magnitude();
        float sy = m.MultiplyVector(Vector3::up()).magnitude();
        float sz = m.MultiplyVector(Vector3::forward()).magnitude();
        // Half the box diagonal, scaled, with a small margin against rounding so that the quick
        // test does not discard a grazing hit. A unit cube at scale 2 gives about 0.866 * 2 =
        // 1.732.
        sphere_radius_ = lb.extents.magnitude() * std::max({sx, sy, sz}) * 1.0001f + 1e-5f;
        sphere_version_ = SceneVersion::value;
    }
    center = sphere_center_;
    radius = sphere_radius_;
}

bool BoxCollider::RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const {
    Vector3 mn = center - size * 0.5f, mx = center + size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    // Narrows the ray to the interval it spends between each pair of faces; the box is hit if an
    // interval survives all three axes. The latest entry decides the face. For a box from -1 to 1
    // and a ray from x = -3 along +x, t1 = 2 and t2 = 4, so the hit is at 2 with normal -x.
    for (int a = 0; a < 3; ++a) {
        float oa = Axis(o, a), da = Axis(d, a), lo = Axis(mn, a), hi = Axis(mx, a);
        // A ray parallel to these faces has no crossing to compute: it is either between them all
        // along or misses.
        if (std::fabs(da) < 1e-12f) {
            if (oa < lo || oa > hi) return false;
            continue;
        }
        float t1 = (lo - oa) / da, t2 = (hi - oa) / da;
        float s = -1;
        // Travelling towards the negative side meets the high face first, so the entry normal is
        // positive.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = a;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxT) return false;  // an origin inside the box does not hit it
    t = tmin;
    n = AxisVector(axis) * sign;
    return true;
}

bool SphereCollider::RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const {
    if (!RaySphere(o, d, center, radius, maxT, t)) return false;
    n = ((o + d * t) - center).normalized();
    return true;
}

Bounds CapsuleCollider::LocalBounds() const {
    Vector3 size = Vector3::one() * (2 * radius);
    // The length never falls below the diameter: height 1 with radius 1 gives 2, a plain sphere,
    // matching the clamped half in RaycastLocal.
    float len = std::max(height, 2 * radius);
    if (direction == 0) size.x = len;
    if (direction == 1) size.y = len;
    if (direction == 2) size.z = len;
    return Bounds(center, size);
}

bool CapsuleCollider::RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const {
    float half = std::max(0.0f, height * 0.5f - radius);
    Vector3 axis = AxisVector(direction);
    Vector3 c1 = center + axis * half, c2 = center - axis * half;
    // Inside the capsule: no hit.
    Vector3 oc = o - center;
    // Clamping gives the nearest point on the inner segment; an origin within the radius of it is
    // inside the capsule.
    float u = std::clamp(Vector3::Dot(oc, axis), -half, half);
    if ((oc - axis * u).sqrMagnitude() <= radius * radius) return false;
    bool found = false;
    float best = maxT;
    float tt;
    Vector3 nn;
    // The surface is the side plus a sphere at each end. Each test gets the best distance so far
    // as its limit, so the nearest entry wins and crossings within the body lose to the earlier
    // outer one.
    if (RayCylinderSide(o, d, center, radius, direction, half, best, tt, nn)) {
        best = tt;
        n = nn;
        found = true;
    }
    for (const Vector3& c : {c1, c2}) {
        if (RaySphere(o, d, c, radius, best, tt)) {
            best = tt;
            n = ((o + d * tt) - c).normalized();
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

Bounds CylinderCollider::LocalBounds() const {
    Vector3 size = Vector3::one() * (2 * radius);
    if (direction == 0) size.x = height;
    if (direction == 1) size.y = height;
    if (direction == 2) size.z = height;
    return Bounds(center, size);
}

bool CylinderCollider::RaycastLocal(const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& n) const {
    float half = height * 0.5f;
    int i = (direction + 1) % 3, j = (direction + 2) % 3;
    auto radial2 = [&](const Vector3& p) {
        float v = Axis(p, i) - Axis(center, i), w = Axis(p, j) - Axis(center, j);
        return v * v + w * w;
    };
    float ou = Axis(o, direction) - Axis(center, direction);
    if (std::fabs(ou) <= half && radial2(o) <= radius * radius) return false;  // inside
    bool found = false;
    float best = maxT;
    float tt;
    Vector3 nn;
    if (RayCylinderSide(o, d, center, radius, direction, half, best, tt, nn)) {
        best = tt;
        n = nn;
        found = true;
    }
    float du = Axis(d, direction);
    // A ray parallel to the caps can only enter through the side, and dividing by du would fail.
    if (std::fabs(du) > 1e-12f) {
        for (float cap : {half, -half}) {
            // With the origin 3 above the centre, half 1 and du = -1, the upper cap is reached at
            // t = 2. The lower one would be at 4 and is beyond best.
            float tc = (cap - ou) / du;
            if (tc < 0 || tc > best) continue;
            // Entering through this cap means coming from its outer side.
            if ((cap > 0 && ou < cap) || (cap < 0 && ou > cap)) continue;
            if (radial2(o + d * tc) > radius * radius) continue;
            best = tc;
            n = AxisVector(direction) * (cap > 0 ? 1.0f : -1.0f);
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

// ---------------------------------------------------------------- queries

namespace {
bool HitOne(const Collider* c, const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit) {
    // Cheap rejection against the enclosing sphere before the exact shape test.
    Vector3 sc;
    float sr;
    c->WorldSphere(sc, sr);
    Vector3 oc = sc - origin;
    float along = Vector3::Dot(oc, dir);
    // dir has unit length here, so along is a distance: the first test drops spheres wholly behind
    // the origin or out of range, the next those the line passes by.
    if (along < -sr || along - sr > maxDistance) return false;
    if ((oc - dir * along).sqrMagnitude() > sr * sr) return false;
    const Transform* tr = c->transform();
    const Matrix4x4& inv = tr->worldToLocalMatrix();
    Vector3 lo = inv.MultiplyPoint3x4(origin);
    // The local direction is deliberately not normalised, so t means the same in both spaces. A
    // unit sphere at scale 2 seen from 10 away has local origin distance 5 and direction length
    // 0.5: t = (5 - 1) / 0.5 = 8, the world distance.
    Vector3 ld = inv.MultiplyVector(dir);
    float t;
    Vector3 ln;
    if (!c->RaycastLocal(lo, ld, maxDistance, t, ln)) return false;
    hit.distance = t;
    hit.point = origin + dir * t;
    // Normals transform by the inverse transpose; using the plain matrix would tilt them under
    // uneven scale.
    hit.normal = MulTransposed(inv, ln).normalized();
    hit.collider = const_cast<Collider*>(c);
    return true;
}

bool Accepts(const Collider* c, int layerMask, QueryTriggerInteraction query) {
    if (!Usable(c)) return false;
    // The mask holds one bit per layer: layer 3 is accepted when bit value 8 is set.
    if (!(layerMask & (1 << c->gameObject()->layer()))) return false;
    if (c->isTrigger()) {
        bool hitTriggers = query == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                                      : query == QueryTriggerInteraction::Collide;
        if (!hitTriggers) return false;
    }
    return true;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction query) {
    Vector3 dir = direction.normalized();
    // Rejects a direction that did not normalise to about unit length, since distances depend on
    // it.
    if (dir.sqrMagnitude() < 0.5f) return false;
    bool found = false;
    float best = maxDistance;
    RaycastHit h;
    for (const Collider* c : R().colliders) {
        if (!Accepts(c, layerMask, query)) continue;
        // The best distance becomes the limit for later colliders, letting the sphere test reject
        // more of them. At equal distance the later one in the list replaces the earlier. On a
        // miss, the caller's hit is left untouched.
        if (HitOne(c, origin, dir, best, h) && h.distance <= best) {
            best = h.distance;
            hit = h;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() < 0.5f) return out;
    RaycastHit h;
    for (const Collider* c : R().colliders)
        if (Accepts(c, layerMask, query) && HitOne(c, origin, dir, maxDistance, h)) out.push_back(h);
    // Nearest first; the order of hits at equal distance is unspecified.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::Overlap(const Collider* a, const Collider* b) {
    if (!a || !b) return false;
    Bounds ba = a->bounds(), bb = b->bounds();
    Vector3 amin = ba.min(), amax = ba.max(), bmin = bb.min(), bmax = bb.max();
    // Separated world boxes rule out contact without the costlier search. Boxes that merely touch
    // go on to the exact test.
    if (amax.x < bmin.x || bmax.x < amin.x || amax.y < bmin.y || bmax.y < amin.y || amax.z < bmin.z ||
        bmax.z < amin.z)
        return false;
    return Gjk(a, a->transform()->localToWorldMatrix(), b, b->transform()->localToWorldMatrix());
}

size_t Physics::ColliderCount() { return R().colliders.size(); }

void Physics::StepTriggers() {
    auto& r = R();
    std::vector<Collider*> live;
    for (auto* c : r.colliders)
        if (Usable(c)) live.push_back(c);
    std::map<std::pair<int, int>, std::pair<Handle<Collider>, Handle<Collider>>> now;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider* a = live[i];
            Collider* b = live[j];
            if (!a->isTrigger() && !b->isTrigger()) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (!Overlap(a, b)) continue;
            int ia = a->GetInstanceID(), ib = b->GetInstanceID();
            // Ordering the ids gives a pair the same key whichever collider comes first in the
            // list, so it can be matched with the previous pass.
            now[{std::min(ia, ib), std::max(ia, ib)}] = {a, b};
        }

    auto notify = [](Collider* self, Collider* other, int kind) {
        if (!Usable(self)) return;
        // The targets are collected before any handler runs, because a handler may change the
        // component list. Each is checked again just before its call, as an earlier handler may
        // have disabled it.
        std::vector<MonoBehaviour*> targets;
        for (auto& comp : self->gameObject()->Components())
            if (auto* mb = detail::CastComponent<MonoBehaviour>(comp.get())) targets.push_back(mb);
        for (auto* mb : targets) {
            if (!mb->IsAlive() || !mb->isActiveAndEnabled()) continue;
            Engine::Guard("trigger", [&] {
                if (kind == 0) mb->OnTriggerEnter(other);
                if (kind == 1) mb->OnTriggerStay(other);
                if (kind == 2) mb->OnTriggerExit(other);
            });
        }
    };
    // The new contacts are stored before handlers run, while the loops below walk local maps, so a
    // handler that causes a reset does not disturb the iteration.
    auto previous = std::move(r.contacts);
    r.contacts = now;
    for (auto& [key, pair] : now) {
        // A pair seen for the first time gets enter in this pass and stay from the next one on.
        int kind = previous.count(key) ? 1 : 0;
        Collider* a = pair.first.Get();
        Collider* b = pair.second.Get();
        if (!a || !b) continue;
        notify(a, b, kind);
        notify(b, a, kind);
    }
    for (auto& [key, pair] : previous) {
        if (now.count(key)) continue;
        Collider* a = pair.first.Get();
        Collider* b = pair.second.Get();
        // Exit needs both handles to resolve, and notify skips a side that is no longer usable. If
        // one collider was disabled but still resolves, the other can still receive its exit call.
        if (a && b) {
            notify(a, b, 2);
            notify(b, a, 2);
        }
    }
}

}  // namespace engine
