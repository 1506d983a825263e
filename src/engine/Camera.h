#pragma once
// Perspective cameras. A camera looks along its transform's +z with +y up; screen
// points are in pixels with the origin at the bottom left, z = distance along the
// view direction.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Texture2D;

// A render target stand-in: size, and what the last render drew: the names of the renderers, and the
// picture when a renderer paints pixels (a RawImage shows it).
class RenderTexture {
public:
    RenderTexture(int width, int height, int depth = 24) : width_(width), height_(height), depth_(depth) {}
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    std::string name;
    // Names of the renderers drawn by the last render into this texture, in draw order.
    std::vector<std::string> drawn;
    // The software renderer's last picture of the camera drawing into this texture (null before one).
    std::shared_ptr<Texture2D> image;

private:
    int width_, height_, depth_;
};

class Camera : public MonoBehaviour {
public:
    // The first enabled camera tagged "MainCamera", else the first enabled camera; a camera that draws into
    // a render texture never draws the screen, so it is never the main one.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return fov_; }
    void SetFieldOfView(float fov) { fov_ = fov; }
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0;
    int cullingMask = ~0;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);

    std::shared_ptr<RenderTexture> targetTexture;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Records the visible renderers on the culling mask (into the target texture when set).
    std::vector<std::string> Render();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float fov_ = 60.0f;
};

}  // namespace engine
