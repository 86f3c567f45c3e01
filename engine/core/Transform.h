#pragma once
// Placement of a scene object: local position, rotation and scale relative to the
// parent, with world values computed on demand and cached until something above
// changes. Conventions: +Y up, +Z forward, +X right (left-handed), degrees.
//
// A change marks only the transform itself: the world values of a descendant notice
// it when they are next read, by comparing the stamp of the parent's world values they
// were computed from. Moving a character made of a few dozen parts therefore costs the
// same as moving one object; reading a world value walks up to the root.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }

    // Hierarchy. With Space::World (the default) the world placement is kept across
    // the change; with Space::Self the local values are kept.
    Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, Space keep = Space::World);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Root();

    // Local values.
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    void SetLocalScale(float uniform) { SetLocalScale(Vector3{uniform, uniform, uniform}); }
    Vector3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World values.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * math::Forward(); }
    Vector3 Right() const { return Rotation() * math::Right(); }
    Vector3 Up() const { return Rotation() * math::Up(); }
    void SetForward(const Vector3& forward) { SetRotation(math::LookRotation(forward)); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = math::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = math::Up()) {
        LookAt(target.Position(), worldUp);
    }

    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

    // For passes over many scattered transforms: ask for the cache lines ahead of use.
    // The placement lines are those that reading or setting the position or rotation
    // touches (the world values and the local ones); PrefetchAll adds the matrix's line.
    void PrefetchPlacement() const {
        __builtin_prefetch(&_parentStamp);
        __builtin_prefetch(&_localRotation);
    }
    void PrefetchPlacementForWrite() const {
        __builtin_prefetch(&_parentStamp, 1);
        __builtin_prefetch(&_localRotation, 1);
    }
    void PrefetchAll() const {
        __builtin_prefetch(&_worldMatrix);
        PrefetchPlacement();
    }

    // Bumped on every change of this transform's own local values or sibling order.
    // Counts modulo 2^31.
    unsigned Version() const { return _version; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    inline void ApplyRotation(Quaternion q);  // defined (and only used) in Transform.cpp
    // The world position and rotation; the matrix only when asked for (ComposeMatrix), so
    // that objects whose world position alone is read never write its line.
    void UpdateWorld() const;
    void ComposeMatrix() const;
    void DetachFromParent();

    // Laid out in three cache lines (the owner keeps a transform on lines of its own):
    // the world matrix; what decides whether the world values are current, with the
    // world position and rotation; the local values and the hierarchy. Reading the world
    // position or rotation of a transform whose values are current touches the middle
    // line alone, setting a local value the last two, and only the matrix's readers
    // the first.
    static constexpr std::uint64_t kDirty = ~std::uint64_t{0};
    mutable Matrix4 _worldMatrix{1.0f};
    Transform* _parent = nullptr;
    mutable std::uint64_t _worldStamp = 0;  // taken from _nextStamp whenever the world values are computed
    // The parent's _worldStamp the world values were computed from (0 for a root), or
    // kDirty once the local values changed since.
    mutable std::uint64_t _parentStamp = kDirty;
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Vector3 _worldPosition{0, 0, 0};
    unsigned _version : 31 = 0;
    mutable unsigned _matrixCurrent : 1 = 0;  // _worldMatrix matches the world values
    GameObject& _owner;
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localPosition{0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    std::vector<Transform*> _children;
    static inline std::uint64_t _nextStamp = 0;
};

}  // namespace engine
