/*
 * Keeps the pose of an object relative to its parent and works out the world pose when asked. The
 * local setters store a value, then stamp the transform, list it once as moved and mark the cached
 * world values of its subtree as outdated; the getters refresh outdated ancestors from the top
 * down. World setters convert into the parent's space and go through the local ones. The stamps,
 * the moved list and the hierarchy epoch are shared by all transforms without a lock, so changes
 * must come from one thread at a time.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
unsigned long g_stampCounter = 0;
std::vector<Transform*> g_moved;
unsigned long g_hierarchyEpoch = 1;
}

unsigned long Transform::HierarchyEpoch() { return g_hierarchyEpoch; }

Transform::~Transform() {
    // The slot is emptied, not erased, because other transforms remember their places by index.
    // Readers of the moved list must therefore skip nulls.
    if (movedSlot_ >= 0) g_moved[static_cast<std::size_t>(movedSlot_)] = nullptr;
}

const std::vector<Transform*>& Transform::Moved() { return g_moved; }

void Transform::ClearMoved() {
    for (Transform* t : g_moved)
        if (t) t->movedSlot_ = -1;
    g_moved.clear();
}

void Transform::MarkMoved() {
    stamp_ = ++g_stampCounter;
    // A slot of -1 means not listed yet, so several changes between two clearings give one entry.
    if (movedSlot_ < 0) {
        movedSlot_ = static_cast<long>(g_moved.size());
        g_moved.push_back(this);
    }
    Invalidate();
}

void Transform::Invalidate() {
    if (worldDirty_) return;  // its descendants are dirty already
    worldDirty_ = true;
    for (Transform* c : children_) c->Invalidate();
}

void Transform::EnsureWorld() const {
    if (!worldDirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Refreshing the parent first keeps the rule Invalidate relies on: below an outdated
        // transform, everything is outdated too.
        parent_->EnsureWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
    // The inverse belongs to the old matrix; it is worked out again only when asked for.
    inverseKnown_ = false;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    EnsureWorld();
    if (!inverseKnown_) {
        worldInverse_ = world_.inverse();
        inverseKnown_ = true;
    }
    return worldInverse_;
}

void Transform::setLocalPosition(Vector3 p) { localPosition_ = p; MarkMoved(); }
void Transform::setLocalRotation(Quaternion q) { localRotation_ = q; MarkMoved(); }
void Transform::setLocalScale(Vector3 s) { localScale_ = s; MarkMoved(); }

Vector3 Transform::position() const {
    // Needs just the parent's matrix, so the transform's own cache may stay outdated.
    if (!parent_) return localPosition_;
    parent_->EnsureWorld();
    return parent_->world_.MultiplyPoint3x4(localPosition_);
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    parent_->EnsureWorld();
    return parent_->worldRotation_ * localRotation_;
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted rotation.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    parent_->EnsureWorld();
    return Vector3::Scale(parent_->worldScale_, localScale_);
}

void Transform::Translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    setRotation(Quaternion::LookRotation(worldPoint - position(), up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Refuses a parent from its own subtree, which would close a loop and make the walks up the
    // parents endless.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    SceneObject& obj = gameObject();
    Scene& scene = obj.scene();
    bool wasActive = obj.activeInHierarchy();
    // Read before the parent changes, as afterwards the same local values would give another world
    // pose.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        scene.DetachRoot(*this);
    parent_ = newParent;
    ++g_hierarchyEpoch;
    SceneObject::LayoutChanged();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.AttachRoot(*this);

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
        // parent's scale is 0, the world value is kept instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Needed even if no setter ran above: the same local pose under a new parent is a new world
    // pose.
    MarkMoved();
    bool nowActive = obj.activeInHierarchy();
    // Moving under an inactive parent, or out of one, can switch the object without its own flag
    // changing.
    if (wasActive != nowActive && !obj.building_) scene.PropagateActive(obj, nowActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Arm//Hand/" finds the same object as "Arm/Hand".
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        // The first child of that name is followed with no way back: if only a second "Arm" has a
        // "Hand", "Arm/Hand" gives null.
        for (Transform* c : current->children_)
            if (c->gameObject().name == part) { next = c; break; }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

unsigned long Transform::changeStamp() const {
    // The newest stamp on the way up counts, since moving an ancestor moves this too: own 5 and
    // parent 9 give 9.
    unsigned long s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = std::max(s, t->stamp_);
    return s;
}

}  // namespace platform
