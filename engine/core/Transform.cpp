/*
 * Keeps each transform's local values as the source of truth and derives world position, rotation
 * and matrix from them on demand. Setters change local values and mark only this transform dirty;
 * a later read walks up to the root and recomputes whatever is out of date on the way down.
 * World-space setters convert into the parent's space and then go through the same local path.
 * Reads are const but write these caches along the whole parent chain, so they count as writes
 * when threads share a hierarchy.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// True when a world matrix only translates: the common case of holders and roots
// placed without rotation or scale, whose children then need no matrix inverse.
bool OnlyTranslates(const Matrix4& m) {
    // Exact comparison is enough here: a near miss just takes the general inverse.
    return m[0].x == 1.0f && m[0].y == 0.0f && m[0].z == 0.0f && m[1].x == 0.0f && m[1].y == 1.0f &&
           m[1].z == 0.0f && m[2].x == 0.0f && m[2].y == 0.0f && m[2].z == 1.0f;
}

}  // namespace

// Children are not visited. They notice the change at their next read, when this transform has
// taken a new world stamp that differs from the one they stored.
void Transform::MarkDirty() {
    ++_version;
    _parentStamp = kDirty;
}

// Brings world position and rotation up to date, ancestors first. A stamp names one recomputation,
// and a child stores the parent stamp it was computed from: if the parent goes from stamp 7 to 12,
// a child still holding 7 recomputes, takes a new stamp itself, and so passes the change on to its
// own children.
void Transform::UpdateWorld() const {
    if (_parent) {
        _parent->UpdateWorld();
        if (_parentStamp == _parent->_worldStamp) return;
        if (!_parent->_matrixCurrent) _parent->ComposeMatrix();
        const Matrix4& a = _parent->_worldMatrix;
        const Vector3& p = _localPosition;
        _worldPosition = Vector3(a[0]) * p.x + Vector3(a[1]) * p.y + Vector3(a[2]) * p.z + Vector3(a[3]);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _parentStamp = _parent->_worldStamp;
    } else {
        // A root has no parent stamp to compare, so 0 stands for up to date.
        if (_parentStamp == 0) return;
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _parentStamp = 0;
    }
    // The matrix is only flagged here and composed when a child or caller needs it, so leaves read
    // just for position never pay for it.
    _matrixCurrent = false;
    _worldStamp = ++_nextStamp;
}

// Needs UpdateWorld to have run first, because the translation column is taken from the cached
// world position.
void Transform::ComposeMatrix() const {
    // Translation * rotation * scale, and the parent's matrix times that, written out
    // column by column straight into the cached matrix: full products (or a temporary
    // filled piecewise and then copied, which stalls on the copy) cost several times as
    // much. All world matrices are affine, so the last row is set rather than computed.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    // Scaling a rotation's columns equals rotation times scale: a local scale of (2, 1, 1) doubles
    // only the x column.
    const Vector3 x = r[0] * _localScale.x;
    const Vector3 y = r[1] * _localScale.y;
    const Vector3 z = r[2] * _localScale.z;
    if (_parent) {
        // Current: this transform's world values were computed from it.
        const Matrix4& a = _parent->_worldMatrix;
        const Vector3 a0(a[0]), a1(a[1]), a2(a[2]);
        _worldMatrix[0] = Vector4(a0 * x.x + a1 * x.y + a2 * x.z, 0.0f);
        _worldMatrix[1] = Vector4(a0 * y.x + a1 * y.y + a2 * y.z, 0.0f);
        _worldMatrix[2] = Vector4(a0 * z.x + a1 * z.y + a2 * z.z, 0.0f);
    } else {
        _worldMatrix[0] = Vector4(x, 0.0f);
        _worldMatrix[1] = Vector4(y, 0.0f);
        _worldMatrix[2] = Vector4(z, 0.0f);
    }
    _worldMatrix[3] = Vector4(_worldPosition, 1.0f);
    _matrixCurrent = true;
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    if (!_matrixCurrent) ComposeMatrix();
    return _worldMatrix;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // ApplyRotation inverts a parent's rotation by conjugation, which holds only for unit
    // quaternions.
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return _worldPosition;
}

void Transform::SetPosition(const Vector3& p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    // Under a parent that only translates to (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0)
    // by subtraction.
    const Matrix4& m = _parent->LocalToWorldMatrix();
    if (OnlyTranslates(m))
        SetLocalPosition(p - Vector3(m[3]));
    else
        SetLocalPosition(Vector3(glm::inverse(m) * Vector4(p, 1.0f)));
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

// By value and inlined into the callers in this file that compute a rotation to set
// (LookAt, Rotate, RotateAround), which then skip a call and a trip through memory.
[[gnu::always_inline]] inline void Transform::ApplyRotation(Quaternion q) {
    // A unit quaternion's inverse is its conjugate.
    if (_parent) q = glm::conjugate(_parent->Rotation()) * q;
    // Renormalizing stops rounding errors from building up over repeated turns.
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) { ApplyRotation(q); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales per axis and ignores rotations between levels, so it is exact only when these
// do not mix the axes of an uneven scale.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        ApplyRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion q = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        ApplyRotation(q * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    // Read before the move: the offset from the pivot is turned, then the same turn is applied to
    // the orientation.
    Vector3 pos = Position();
    SetPosition(point + q * (pos - point));
    ApplyRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - Position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < math::kEpsilon) return;
    ApplyRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[index];
}

// Searches direct children only and returns the first match in sibling order.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->GetGameObject().Name() == childName) return c;
    return nullptr;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse parenting to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

int Transform::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _owner.GetWorld().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _owner.GetWorld().MutableRoots();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the end is a valid slot: with four siblings, index 9 becomes
    // 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    // Order does not affect world values, so the version changes but the caches stay valid.
    ++_version;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Leaves the transform in neither a child list nor the root list; SetParent must add it to one
// straight afterwards.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& c = _parent->_children;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        _parent = nullptr;
    } else {
        auto& roots = _owner.GetWorld().MutableRoots();
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
}

void Transform::SetParent(Transform* parent, Space keep) {
    if (parent == _parent) return;
    // Refuse cycles: a transform cannot move under its own descendant.
    if (parent && parent->IsChildOf(*this)) return;
    // World values and the active state depend on the old parent, so they are captured before
    // detaching.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    bool wasActive = _owner.ActiveInHierarchy();

    DetachFromParent();
    _parent = parent;
    if (parent) {
        if (parent->_children.capacity() == 0) parent->_owner.GetWorld().ReserveChildren(*parent);
        parent->_children.push_back(this);
    }
    else
        _owner.GetWorld().MutableRoots().push_back(this);

    if (keep == Space::World) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3{1, 1, 1};
        // World scale 6 under parent scale 3 gives local 2. An axis where the parent's scale is
        // zero keeps the world scale, avoiding a division by zero.
        _localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
        MarkDirty();
        SetRotation(worldRot);
        SetPosition(worldPos);
    } else {
        // Local values are kept, so the object moves with its new parent and its cached world
        // values are stale.
        MarkDirty();
    }
    // Called last, once the links and local values are final, with the earlier active state for
    // comparison.
    _owner.OnParentChanged(wasActive);
}

}  // namespace engine
