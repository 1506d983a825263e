/*
 * Keeps a list of enabled cameras and converts points between world, viewport (0..1 across the
 * picture) and pixel space. The screen conversions only scale by the pixel size and leave the
 * perspective maths to the viewport ones. Render walks the scene tree and lists renderer names
 * instead of painting. The cameras are held as raw pointers, which the enable, disable and destroy
 * callbacks must keep in step with the objects' lives.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cams;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { Cameras().clear(); });
    }
    return cams;
}
}  // namespace

void Camera::OnEnable() {
    auto& cams = Cameras();
    // The search prevents a double entry. List order is the order of enabling, which decides what
    // main() falls back to when no tag matches.
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}
void Camera::OnDisable() { std::erase(Cameras(), this); }
void Camera::OnDestroy() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (auto* c : Cameras()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled() || c->targetTexture) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto* c : Cameras())
        if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    // Moves the point into camera space by position and rotation only, so the transform's scale
    // has no effect.
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float tanHalf = std::tan(fov_ * 0.5f * Mathf::Deg2Rad);
    float z = local.z;
    // Only the divisor is nudged away from zero; the returned z is the true depth. Behind the
    // camera z is negative and x and y come out mirrored, so callers must check z before using
    // them.
    if (std::fabs(z) < 1e-9f) z = z < 0 ? -1e-9f : 1e-9f;
    float nx = local.x / (z * tanHalf * aspect());
    // With a 60 degree field of view tanHalf is about 0.577, so a point 10 ahead and 5.77 up gives
    // ny = 1 and viewport y = 1, the top edge.
    float ny = local.y / (z * tanHalf);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    float tanHalf = std::tan(fov_ * 0.5f * Mathf::Deg2Rad);
    float z = viewport.z;
    Vector3 local{(viewport.x * 2 - 1) * tanHalf * aspect() * z, (viewport.y * 2 - 1) * tanHalf * z, z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The incoming z is ignored. At depth 0 every viewport point falls on the camera position and
    // would give no direction, so the near plane is used and the ray starts there.
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 origin = transform()->position();
    return Ray(onNear, onNear - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / pixelWidth(), screen.y / pixelHeight(), 0});
}

std::vector<std::string> Camera::Render() {
    std::vector<std::string> drawn;
    // An inactive object hides its whole subtree, whereas a layer outside the mask skips only that
    // object's own renderers and its children are still visited.
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->IsAlive() || !go->activeInHierarchy()) return;
        if (cullingMask & (1 << go->layer()))
            for (auto* r : go->GetComponents<Renderer>())
                if (r->isVisible()) {
                    // Only the depth of the object's position is tested, so a renderer off to the
                    // side is listed too.
                    Vector3 v = WorldToViewportPoint(r->transform()->position());
                    if (v.z >= nearClipPlane && v.z <= farClipPlane) drawn.push_back(go->name());
                }
        for (int i = 0; i < go->childCount(); ++i) walk(go->child(i));
    };
    for (auto* root : Engine::Roots()) walk(root);
    if (targetTexture) targetTexture->drawn = drawn;
    return drawn;
}

Bounds Renderer::bounds() const {
    Matrix4x4 m = transform()->localToWorldMatrix();
    // Starting from a real corner, not an empty box at the origin, keeps the origin out of the
    // result. The bits of i pick the signs: i = 5 is (+0.5, -0.5, +0.5).
    Bounds out(m.MultiplyPoint3x4({-0.5f, -0.5f, -0.5f}), Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        Vector3 c{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        out.Encapsulate(m.MultiplyPoint3x4(c));
    }
    return out;
}

}  // namespace engine
