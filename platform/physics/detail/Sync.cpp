// The sync phase: bringing Bullet's objects up to date with the scene's components.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/World.h"
#include "platform/scene/SceneObject.h"

namespace platform::detail {
namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kRollingFriction = 0.05f;  // lets balls come to rest instead of rolling forever
constexpr float kBoxMargin = 0.04f;        // Bullet's default, shrunk for small boxes
constexpr float kSleepLinear = 0.1f;       // units per second
constexpr float kSleepAngular = 0.15f;     // radians per second

btVector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The shape's Bullet dimensions at this world scale: box half extents; sphere radius in x;
// capsule radius in x and the straight part's length in y.
btVector3 ScaledSize(const ShapeDesc& d, const btVector3& s) {
    switch (d.kind) {
        case ShapeKind::Box:
            return {std::max(std::fabs(d.size.x * s.x()) * 0.5f, kMinSize),
                    std::max(std::fabs(d.size.y * s.y()) * 0.5f, kMinSize),
                    std::max(std::fabs(d.size.z * s.z()) * 0.5f, kMinSize)};
        case ShapeKind::Sphere:
            return {std::max(std::fabs(d.size.x) * s[s.maxAxis()], kMinSize), 0, 0};
        case ShapeKind::Capsule: {
            int axis = static_cast<int>(d.direction);
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::fabs(d.size.x) * across, kMinSize);
            float length = std::fabs(d.size.y) * s[axis];
            return {r, std::max(length - 2 * r, 0.0f), 0};
        }
    }
    return {kMinSize, kMinSize, kMinSize};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, const btVector3& size) {
    switch (d.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(size);
            box->setMargin(std::min(kBoxMargin, size[size.minAxis()] * 0.2f));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(size.x());
        case ShapeKind::Capsule:
            switch (d.direction) {
                case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(size.x(), size.y());
                case CapsuleDirection::Y: return std::make_unique<btCapsuleShape>(size.x(), size.y());
                case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(size.x(), size.y());
            }
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

btTransform ColliderPose(const Transform& t, Vector3 center) { return Pose(t.TransformPoint(center), t.rotation()); }
btTransform BodyPose(const Transform& t) { return Pose(t.position(), t.rotation()); }

void Retire(BodyRecord& owner, std::unique_ptr<btCollisionShape>& shape) {
    if (!shape) return;
    shape->setUserPointer(nullptr);
    shape->setUserIndex(kRetiredShape);
    owner.retired.push_back(std::move(shape));
}

}  // namespace

// ---- colliders -----------------------------------------------------------------------------

void World::SyncCollider(ColliderRecord& c, bool moved) {
    Collider& col = *c.ref;
    Transform& t = col.transform();
    SceneObject& obj = col.gameObject();
    ColliderValues v{col.Describe(), col.center, col.isTrigger, col.friction, col.bounciness, std::clamp(obj.layer, 0, 31)};
    // Not due: neither it nor an ancestor moved since the last sync, and no body came or went above it.
    moved = moved || !c.synced;
    unsigned long stamp = moved ? t.changeStamp() : c.stamp;
    if (c.synced && stamp == c.stamp && !c.ownerStale && c.filterEpoch == LayerMatrix::epoch() && v == c.values)
        return;  // nothing moved, nothing changed: the common case for static scenery
    aabbsStale_ = true;

    // 1. Where it belongs: a solid part of the nearest body, or an object of its own.
    // The owner found last time holds while no body came or went above it and nothing was re-parented.
    bool ownerKnown = c.placement != Placement::None && !c.ownerStale && c.hierarchyEpoch == Transform::HierarchyEpoch();
    BodyRecord* owner = ownerKnown ? c.owner : OwnerOf(t);
    c.hierarchyEpoch = Transform::HierarchyEpoch();
    Placement want = owner && !v.trigger ? Placement::Child : Placement::Own;
    if (c.placement != Placement::None && (c.placement != want || c.owner != owner)) Unplace(c);
    bool valuesChanged = !(v == c.values) || c.filterEpoch != LayerMatrix::epoch();
    c.values = v;

    // 2. Its size at the object's world scale.
    btVector3 size = ScaledSize(v.desc, Abs(t.lossyScale()));
    bool sameKind = c.shape && c.builtDesc.kind == v.desc.kind && c.builtDesc.direction == v.desc.direction;
    if (!sameKind) {
        ReplaceShape(c, MakeShape(v.desc, size));
    } else if (size != c.sizedFor) {
        if (v.desc.kind == ShapeKind::Sphere) {
            // Balls grow every step: resize in place instead of rebuilding.
            static_cast<btSphereShape*>(c.shape.get())->setUnscaledRadius(size.x());
            if (c.placement == Placement::Child) MarkDue(*c.owner).massDirty = true;
        } else {
            ReplaceShape(c, MakeShape(v.desc, size));
        }
    }
    c.builtDesc = v.desc;
    c.sizedFor = size;

    // 3. Into the world.
    bool onBodyObject = want == Placement::Child && &owner->ref->gameObject() == &obj && v.center == Vector3::zero();
    if (c.placement == Placement::None) {
        c.onBodyObject = onBodyObject;
        Place(c, owner);
    } else if (c.placement == Placement::Child && onBodyObject != c.onBodyObject) {
        c.onBodyObject = onBodyObject;
        MarkDue(*c.owner).shapeDirty = true;
    }

    // 4. Pose.
    btTransform pose = ColliderPose(t, v.center);
    if (c.placement == Placement::Own) {
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        movedObjects_.push_back(c.object.get());
        if (valuesChanged) ApplyTag(c);
    } else if (!c.onBodyObject) {
        btTransform local = BodyPose(c.owner->ref->transform()).inverseTimes(pose);
        if (!SamePose(local, c.local)) {
            c.local = local;
            if (c.owner->compound && c.childIndex >= 0 && !c.owner->shapeDirty) {
                c.owner->compound->updateChildTransform(c.childIndex, local, false);
                MarkDue(*c.owner).massDirty = true;
            } else {
                MarkDue(*c.owner).shapeDirty = true;
            }
        }
    }
    if (c.placement == Placement::Child && valuesChanged) MarkDue(*c.owner).tagDirty = true;

    c.stamp = stamp;
    c.ownerStale = false;
    c.filterEpoch = LayerMatrix::epoch();
    c.synced = true;
}

void World::Place(ColliderRecord& c, BodyRecord* owner) {
    ++layoutEpoch_;
    c.owner = owner;
    if (owner && !c.values.trigger) {
        c.placement = Placement::Child;
        auto at = std::lower_bound(owner->solids.begin(), owner->solids.end(), c.id,
                                   [](const ColliderRecord* r, std::uint64_t id) { return r->id < id; });
        owner->solids.insert(at, &c);
        MarkDue(*owner).shapeDirty = true;
        c.childIndex = -1;
        c.local = btTransform::getIdentity();
        if (!c.onBodyObject) c.local = BodyPose(owner->ref->transform()).inverseTimes(ColliderPose(c.ref->transform(), c.values.center));
        return;
    }
    c.placement = Placement::Own;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = c.values.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A trigger riding a body is moved by us every step: kinematic to Bullet.
    flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    if (owner) c.object->setActivationState(DISABLE_DEACTIVATION);
    c.tag.body = owner;
    c.object->setUserPointer(&c.tag);
    ApplyTag(c);
    btTransform pose = ColliderPose(c.ref->transform(), c.values.center);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    dynamics_->addCollisionObject(c.object.get());
}

void World::Unplace(ColliderRecord& c) {
    ++layoutEpoch_;
    if (c.placement == Placement::Child && c.owner) {
        std::erase(c.owner->solids, &c);
        MarkDue(*c.owner).shapeDirty = true;
        // The owner's Bullet shape may still point at it until the owner is rebuilt.
        Retire(*c.owner, c.shape);
    } else if (c.placement == Placement::Own && c.object) {
        dynamics_->Leave(c.object.get());
        std::erase(movedObjects_, c.object.get());
        c.object.reset();
    }
    c.placement = Placement::None;
    c.owner = nullptr;
    c.childIndex = -1;
    c.synced = false;
    MarkDue(c, true);
}

void World::ReplaceShape(ColliderRecord& c, std::unique_ptr<btCollisionShape> shape) {
    shape->setUserPointer(&c);
    if (c.placement == Placement::Child) {
        Retire(*c.owner, c.shape);
        MarkDue(*c.owner).shapeDirty = true;
    } else if (c.placement == Placement::Own) {
        c.object->setCollisionShape(shape.get());
        // Cached pair algorithms were made for the old shape.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(), dispatcher_.get());
    }
    c.shape = std::move(shape);
}

void World::ApplyTag(ColliderRecord& c) {
    c.tag.trigger = c.values.trigger;
    c.tag.layerBits = 1u << c.values.layer;
    c.tag.collideMask = LayerMatrix::MaskOf(c.values.layer);
    c.object->setFriction(c.values.friction);
    c.object->setRestitution(c.values.bounciness);
    float rolling = c.values.desc.kind == ShapeKind::Sphere ? kRollingFriction : 0.0f;
    c.object->setRollingFriction(rolling);
    c.object->setSpinningFriction(rolling);
}

// ---- bodies --------------------------------------------------------------------------------

void World::SyncBody(BodyRecord& b, float dt, bool moved) {
    Rigidbody& rb = *b.ref;
    if (!b.body || b.shapeDirty) RebuildShape(b);
    if (b.tagDirty) ApplySurface(b);
    if (b.massDirty) ApplyMass(b);
    if (dt > 0 && dt != b.dampingDt) {
        stepDt_ = dt;
        ApplyDamping(b);
    }
    // Moved by code since our last write: teleport (kinematic bodies sweep there in the step).
    if (!moved) return;  // neither it nor an ancestor moved since the last sync
    Transform& t = rb.transform();
    unsigned long stamp = t.changeStamp();
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    btTransform want = BodyPose(t);
    if (SamePose(want, b.body->getWorldTransform())) return;
    b.body->setWorldTransform(want);
    if (!b.kinematic) b.body->setInterpolationWorldTransform(want);
    b.body->activate(true);
    MarkBoundsDue(b);
    aabbsStale_ = true;
}

void World::RebuildShape(BodyRecord& b) {
    aabbsStale_ = true;
    MarkBoundsDue(b);
    // The old shapes stay alive until the body no longer uses them.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    // Swapped with the world's spare list, so the body's list keeps room for the next ones.
    retiredSpare_.swap(b.retired);
    struct FreeOld {
        std::vector<std::unique_ptr<btCollisionShape>>& old;
        ~FreeOld() { old.clear(); }
    } freeOld{retiredSpare_};

    btCollisionShape* shape = nullptr;
    if (b.solids.size() == 1 && b.solids[0]->onBodyObject) {
        shape = b.solids[0]->shape.get();
        b.solids[0]->childIndex = -1;
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRecord* s = b.solids[i];
            b.compound->addChildShape(s->onBodyObject ? btTransform::getIdentity() : s->local, s->shape.get());
            s->childIndex = static_cast<int>(i);
        }
        shape = b.compound.get();
    }
    b.shapeDirty = false;
    b.massDirty = true;
    b.tagDirty = true;

    if (b.body) {
        // Out and back in: pairs and their algorithms were made for the old shape.
        dynamics_->removeRigidBody(b.body.get());
        b.body->setCollisionShape(shape);
        ApplyMass(b);
        dynamics_->addRigidBody(b.body.get());
        return;
    }
    Rigidbody& rb = *b.ref;
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape, btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.tag);
    // Bullet's default thresholds freeze slowly rolling balls; sleep only when nearly still.
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    btTransform pose = BodyPose(rb.transform());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.stamp = rb.transform().changeStamp();
    RefreshBodyType(b);
    ApplySurface(b);
    ApplyDamping(b);
    dynamics_->addRigidBody(b.body.get());
    // Hand over what the component kept while it was not simulated.
    btVector3 lin = b.body->getLinearFactor(), ang = b.body->getAngularFactor();
    b.body->setLinearVelocity(ToBt(rb.velocity_) * lin);
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * ang);
    HandOver(b);
}

void World::HandOver(BodyRecord& b) {
    Rigidbody& rb = *b.ref;
    // Walked by index over those there now (a push made meanwhile would be kept after them),
    // so the list keeps its room for the component's next life in the pool.
    const std::size_t n = rb.pending_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Rigidbody::PendingPush p = rb.pending_[i];
        rb.Push(p.linear, p.angular, p.mode);
    }
    rb.pending_.erase(rb.pending_.begin(), rb.pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::ApplyMass(BodyRecord& b) {
    Rigidbody& rb = *b.ref;
    MarkBoundsDue(b);  // a compound's bounds follow its children
    if (b.compound) b.compound->recalculateLocalAabb();
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        float m = rb.mass_;
        btVector3 inertia(0, 0, 0);
        if (b.compound && b.compound->getNumChildShapes() == 0)
            inertia = btVector3(1, 1, 1) * (0.1f * m);  // no collider: a small ball's inertia
        else
            b.body->getCollisionShape()->calculateLocalInertia(m, inertia);
        b.body->setMassProps(m, inertia);
    }
    b.body->updateInertiaTensor();
    b.massDirty = false;
}

void World::ApplySurface(BodyRecord& b) {
    b.tag.layerBits = 0;
    b.tag.collideMask = 0;
    bool sphere = false;
    for (const ColliderRecord* s : b.solids) {
        b.tag.layerBits |= 1u << s->values.layer;
        b.tag.collideMask |= LayerMatrix::MaskOf(s->values.layer);
        sphere = sphere || s->values.desc.kind == ShapeKind::Sphere;
    }
    float friction = b.solids.empty() ? 0.6f : b.solids.front()->values.friction;
    float bounciness = b.solids.empty() ? 0.0f : b.solids.front()->values.bounciness;
    b.body->setFriction(friction);
    b.body->setRestitution(bounciness);
    b.body->setRollingFriction(sphere ? kRollingFriction : 0.0f);
    b.body->setSpinningFriction(sphere ? kRollingFriction : 0.0f);
    b.tagDirty = false;
}

void World::ApplyDamping(BodyRecord& b) {
    // Bullet damps by (1 - d)^dt; we want v / (1 + drag * dt) per step.
    auto damping = [dt = stepDt_](float drag) {
        if (drag <= 0 || dt <= 0) return 0.0f;
        return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    b.body->setDamping(damping(b.ref->drag_), damping(b.ref->angularDrag_));
    b.dampingDt = stepDt_;
}

void World::RefreshBodyType(BodyRecord& b) {
    Rigidbody& rb = *b.ref;
    MarkBoundsDue(b);
    bool inWorld = b.body->isInWorld();
    bool typeChanges = b.kinematic != rb.isKinematic_;
    // The world sorts bodies by kind when they join, and pairs were filtered for the old kind.
    if (typeChanges && inWorld) dynamics_->removeRigidBody(b.body.get());
    b.kinematic = rb.isKinematic_;
    ApplyMass(b);
    int flags = b.body->getCollisionFlags();
    if (b.kinematic) {
        b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.body->getActivationState() == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
    }
    if (rb.useGravity_) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(gravity_);
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    auto c = rb.constraints_;
    using RC = RigidbodyConstraints;
    btVector3 lin(HasAll(c, RC::FreezePositionX) ? 0 : 1, HasAll(c, RC::FreezePositionY) ? 0 : 1,
                  HasAll(c, RC::FreezePositionZ) ? 0 : 1);
    btVector3 ang(HasAll(c, RC::FreezeRotationX) ? 0 : 1, HasAll(c, RC::FreezeRotationY) ? 0 : 1,
                  HasAll(c, RC::FreezeRotationZ) ? 0 : 1);
    b.body->setLinearFactor(lin);
    b.body->setAngularFactor(ang);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
    if (b.dampingDt >= 0) ApplyDamping(b);
    if (typeChanges && inWorld) dynamics_->addRigidBody(b.body.get());
}

}  // namespace platform::detail
