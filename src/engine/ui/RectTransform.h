#pragma once
// The transform of UI objects: a rectangle placed by anchors in its parent's
// rectangle. The local position is derived from the anchored position (and kept in
// step with it), so the plain Transform maths (position, TransformPoint) hold for UI
// objects. Moving the local position directly moves the anchored position by the same
// amount. A resize or pivot change re-places the children.
//
// Overlay canvases use screen pixels as world space, so world corners are screen points.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

class Camera;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchor_min_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchor_max_; }
    void SetAnchorMax(const Vector2& v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    Vector2 sizeDelta() const { return size_delta_; }
    void SetSizeDelta(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;

    // Sets sizeDelta so the rect gets `size` on that axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors at the parent's corners, no offsets: the rect fills the parent.
    void StretchToParent();

    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3* fourCorners) const;
    void GetWorldCorners(Vector3* fourCorners) const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void CopyPoseFrom(const Transform* other) override;

protected:
    void OnParentChanged() override;

private:
    friend class Canvas;

    Rect ParentRect() const;
    // Takes in a local position set through the plain Transform.
    void Sync() const;
    // Local position from the anchored position; re-places the children when the rect
    // size or pivot changed since `before`.
    void Apply(const Rect& before);
    void ApplyChildren();
    void DriveAsRootCanvas(const Vector2& size, float scale, const Vector2& screenCenter);

    Vector2 anchor_min_{0.5f, 0.5f};
    Vector2 anchor_max_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 size_delta_{100.0f, 100.0f};
    mutable Vector2 anchored_;
    mutable Vector2 applied_local_;      // the local x/y last written by Apply
    Vector2 last_size_{100.0f, 100.0f};  // the rect size when last placed
public:
    // Moves with every change of a rect input anywhere; what is derived from rects is kept while it stands.
    static uint64_t LayoutVersion() { return layout_version_; }

private:
    // A change of this rect's inputs or parent: moves the version and makes this rect and those below stale.
    void InputsChanged();
    void MarkRectsStale();

    static inline uint64_t layout_version_ = 1;
    // rect() kept until an input of it, or of a rect above it, changes (main thread only). A rect below a
    // plain transform does not depend on what lies above that.
    mutable bool rect_stale_ = true;
    mutable Rect rect_cache_;
};

// Conversions between screen points and rects. The camera argument is for canvases
// rendered by a camera; every canvas here is a screen-space overlay, so pass null.
class RectTransformUtility {
public:
    // The point on the rect's plane under the screen point, in the rect's local space.
    // False when the rect is edge-on or collapsed (a zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* cam = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
};

namespace UI {
// A new active UI object (with a RectTransform) under `parent`, as its last child.
RectTransform* CreateObject(const std::string& name, Transform* parent = nullptr);
}  // namespace UI

}  // namespace engine
