#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Local Euler angles are kept as a triple: after a rotation they are re-derived
// choosing the solution nearest the previous triple, so angles that game code
// increments read back monotonically (also through 90 degrees of pitch).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;

    // Pose.
    Vector3 localPosition() const { return local_position_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return local_rotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return local_euler_; }
    void SetLocalEulerAngles(const Vector3& e);
    Vector3 localScale() const { return local_scale_; }
    void SetLocalScale(const Vector3& s);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& direction);

    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Hierarchy.
    Transform* parent() const;
    // worldPositionStays keeps the world pose (the local pose is re-derived); otherwise
    // the local pose is kept. The object becomes its new parent's last child.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* parent) const;

    // Used when a transform of another type replaces this one on a new object.
    virtual void CopyPoseFrom(const Transform* other);

    // The world matrix is cached; any change of a local pose marks the subtree stale.
    void MarkWorldDirty(bool force = false);

protected:
    // Hooks for rect transforms.
    virtual void OnParentChanged() {}

private:
    Vector3 local_position_ = Vector3::zero();
    Quaternion local_rotation_ = Quaternion::identity();
    Vector3 local_euler_ = Vector3::zero();
    Vector3 local_scale_ = Vector3::one();
    mutable Matrix4x4 world_ = Matrix4x4::identity();
    mutable Matrix4x4 world_inverse_ = Matrix4x4::identity();
    mutable bool world_dirty_ = true;
    mutable bool inverse_dirty_ = true;
};

}  // namespace engine
