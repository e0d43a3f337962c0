/*
 * Copies a scene's colliders into a Bullet world of its own and measures nothing itself; the
 * caller times Step. The constructor reads each enabled collider once, turns it into a shape and a
 * pose, and either adds it straight to the world or gathers it under its Rigidbody, whose body can
 * be built only after the loop has seen every child. Nothing is written back to the scene.
 * Constructor, Step and destructor each switch the physics heap apart while they work and back
 * afterwards, so this world's blocks stay away from the game's.
 */
#pragma once
// The earlier measure of bare Bullet, kept beside the faithful mirror (BulletMirror.h) so the
// change in the figure shows: a bare world built once from the scene's enabled colliders (those
// that move with a Rigidbody as one compound body of its mass, the others static) and then left
// alone: its kinematic bodies never move, nothing joins or leaves, and frame_run steps it once
// after every frame.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace bench {

class FrozenMirror {
public:
    explicit FrozenMirror(const platform::Scene& scene) {
        dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        std::map<platform::Rigidbody*, btCompoundShape*> compounds;
        for (platform::Collider* c : scene.FindObjectsOfType<platform::Collider>()) {
            if (!c->enabled()) continue;
            const platform::Transform& t = c->transform();
            btCollisionShape* shape = Shape(c->Describe(), t.lossyScale());
            btTransform pose = Pose(t.TransformPoint(c->center), t.rotation());
            platform::Rigidbody* rb = c->attachedRigidbody();
            if (!rb) {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape);
                object->setWorldTransform(pose);
                if (c->isTrigger) object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                world_->addCollisionObject(object.get());
                objects_.push_back(std::move(object));
                continue;
            }
            // A reference into the map, so the assignment below fills the entry: the first
            // collider of a body finds null and makes the compound, later ones reuse it.
            btCompoundShape*& compound = compounds[rb];
            if (!compound) {
                shapes_.push_back(std::make_unique<btCompoundShape>());
                compound = static_cast<btCompoundShape*>(shapes_.back().get());
            }
            btTransform bodyPose = Pose(rb->transform().position(), rb->transform().rotation());
            // Children are placed relative to the body: unrotated, a body at x = 1 and a collider
            // at x = 3 give a child at x = 2.
            compound->addChildShape(bodyPose.inverseTimes(pose), shape);
        }
        for (auto& [rb, compound] : compounds) {
            // Bullet takes mass 0 as immovable, and the inertia then stays zero too.
            float mass = rb->isKinematic() ? 0.0f : rb->mass();
            btVector3 inertia(0, 0, 0);
            if (mass > 0) compound->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
            info.m_startWorldTransform = Pose(rb->transform().position(), rb->transform().rotation());
            auto body = std::make_unique<btRigidBody>(info);
            if (rb->isKinematic()) {
                // Set before addRigidBody, which picks the body's collision group from these
                // flags.
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            world_->addRigidBody(body.get());
            objects_.push_back(std::move(body));
        }
        platform::SetPhysicsHeapApart(false);
    }

    ~FrozenMirror() {
        platform::SetPhysicsHeapApart(true);  // until heap_, the first member, is gone
        // Must come before the members go: objects_ is destroyed ahead of world_, which would
        // otherwise still point at dead objects.
        for (auto& o : objects_) world_->removeCollisionObject(o.get());
    }

    void Step(float dt) {
        platform::SetPhysicsHeapApart(true);
        // With 0 substeps Bullet advances once by exactly dt, keeping no remainder: 0.02 gives one
        // step of 0.02 s.
        world_->stepSimulation(dt, 0, dt);
        platform::SetPhysicsHeapApart(false);
    }
    std::size_t objectCount() const { return objects_.size(); }

private:
    static btTransform Pose(platform::Vector3 p, platform::Quaternion q) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }

    btCollisionShape* Shape(const platform::ShapeDesc& d, platform::Vector3 scale) {
        // Keeps sizes positive under mirrored or flat scales: 2 * -1.5 gives 3, and 0 gives
        // 0.0001.
        auto a = [](float v) { return std::max(std::fabs(v), 1e-4f); };
        std::unique_ptr<btCollisionShape> s;
        switch (d.kind) {
            case platform::ShapeKind::Box:
                // Bullet wants half extents, so a side of 3 becomes 1.5.
                s = std::make_unique<btBoxShape>(
                    btVector3(a(d.size.x * scale.x) / 2, a(d.size.y * scale.y) / 2, a(d.size.z * scale.z) / 2));
                break;
            case platform::ShapeKind::Sphere:
                s = std::make_unique<btSphereShape>(a(d.size.x * std::max({scale.x, scale.y, scale.z})));
                break;
            case platform::ShapeKind::Capsule: {
                float r = a(d.size.x * std::max(scale.x, scale.z));
                // Bullet's height runs between the cap centres: height 2 with radius 0.5 gives 1,
                // while height 0.8 would go negative and is held at 0, a sphere.
                s = std::make_unique<btCapsuleShape>(r, std::max(d.size.y * scale.y - 2 * r, 0.0f));
                break;
            }
        }
        // Owned here because Bullet's objects and compounds keep only raw pointers to shapes;
        // growing the vector moves the owners, not the shapes.
        shapes_.push_back(std::move(s));
        return shapes_.back().get();
    }

    // First made and last gone: its Bullet blocks come from the heap apart from the game's lists.
    struct HeapApart {
        HeapApart() { platform::SetPhysicsHeapApart(true); }
        ~HeapApart() { platform::SetPhysicsHeapApart(false); }
    } heap_;
    // Declaration order matters from here on: members die in reverse, so objects go before their
    // shapes, and the world before the solver, broadphase, dispatcher and configuration it points
    // to.
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace bench
