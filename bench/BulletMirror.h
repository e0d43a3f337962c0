#pragma once
// A bare Bullet world doing what the game's physics does, step for step. Hooked to the game's
// own Bullet world (its callbacks just before and just after each step), it
//   - steps exactly when the game's world steps, by the same length, once per game step;
//   - holds a twin of every collision object the game's world holds at that moment, made as a
//     program on bare Bullet would make it: the same shapes, mass and inertia, damping,
//     friction, restitution, rolling friction, gravity, sleeping thresholds, locked axes and
//     kind (dynamic, kinematic, static, trigger); objects the game adds or drops join or leave
//     the mirror in the same step;
//   - is told what such a program would have to tell Bullet before each step: where kinematic
//     bodies and posed static colliders are now, a body teleported, given speed or woken by
//     code, the step's forces (code's pushes and the spring joints, which the game applies as
//     forces rather than Bullet constraints), which spring-joined bodies must not touch
//     (Bullet's own ignore list), and which pairs may touch at all (layers, parts of one body,
//     solids only against something simulated, triggers against anything), checked by a
//     broadphase filter of its own;
//   - steps with Bullet's stock world, solver and broadphase: nothing of ours runs in its step
//     (no sync, no write-back, no contact moments, no ordering of contacts).
// Its dynamic bodies then move on their own; after every step they are compared with the
// game's, the largest difference printed, to show the mirror does the same work.
// All of this runs inside the game's step: the time and the allocations of everything the
// mirror does there are handed to `guard`'s caller so it can leave them out of the game's.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/detail/Records.h"

namespace bench {

class BulletMirror {
public:
    // Called with true as the mirror's work in a game step begins, false as it ends.
    using Guard = std::function<void(bool entering)>;

    BulletMirror(btDiscreteDynamicsWorld& game, Guard guard) : game_(game), guard_(std::move(guard)) {
        // Bullet's blocks for the mirror come from the heap, apart from the game's lists (see heap_).
        dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
        world_->getSolverInfo() = game_.getSolverInfo();
        stepMs_.reserve(4096);
        gameInnerMs_.reserve(4096);
        game_.setInternalTickCallback(&BeforeGameStep, this, true);
        game_.setInternalTickCallback(&AfterGameStep, this, false);
        platform::SetPhysicsHeapApart(false);
    }

    ~BulletMirror() {
        Detach();
        platform::SetPhysicsHeapApart(true);  // until heap_, the last member, is gone
        for (auto& [key, twin] : twins_) world_->removeCollisionObject(twin.object.get());
    }

    // Stops following the game (a forked copy that steps the game's world alone).
    void Detach() {
        if (game_.getWorldUserInfo() == this) {
            game_.setInternalTickCallback(nullptr, nullptr, true);
            game_.setInternalTickCallback(nullptr, nullptr, false);
        }
    }

    // Wall time of everything the mirror did inside the game's steps since the last call.
    double TakeWorkMs() { return std::exchange(workMs_, 0.0); }
    // Each bare step's wall time (stepSimulation alone).
    const std::vector<double>& stepMs() const { return stepMs_; }
    std::size_t objectCount() const { return twins_.size(); }
    std::size_t mostObjects() const { return mostObjects_; }
    long joins() const { return joins_; }
    long leaves() const { return leaves_; }

    // How closely the mirror's dynamic bodies follow the game's, over all steps.
    struct Tracking {
        double largest = 0;         // largest distance between a body and its twin
        long steps = 0;             // game steps compared
        long firstOverMm = -1;      // the first step with a body more than 1 mm off, or -1
        long firstOverCm = -1;      // the same for 1 cm
        long stepsWithinMm = 0;     // steps where every body was within 1 mm
        // The work each world had, summed over the steps: broadphase pairs and touching
        // contact manifolds after the step.
        long gamePairs = 0, mirrorPairs = 0, gameTouching = 0, mirrorTouching = 0;
    };
    // The game's own Bullet step (from its pre-step to its post-step callback: collisions,
    // solving, integration) each step, beside the mirror's whole stepSimulation.
    const std::vector<double>& gameInnerMs() const { return gameInnerMs_; }
    // Their sum since the last call.
    double TakeGameInnerMs() { return std::exchange(gameInnerAcc_, 0.0); }
    const Tracking& tracking() const { return tracking_; }

private:
    // What the mirror's filter knows of each object: the rule of the game's layers and bodies.
    struct Tag {
        std::uint32_t layers = 0, mask = 0;
        bool trigger = false;
        bool moves = false;          // part of a simulated (dynamic) body
        const void* body = nullptr;  // the game body it belongs to, or null for scenery
    };

    struct Twin {
        const btCollisionObject* game = nullptr;
        std::uint64_t id = 0;                         // the game's record: a reused address is another object
        const btCollisionShape* gameShape = nullptr;  // the shape it was cloned from
        int kindFlags = 0;                            // static and kinematic flags it was added with
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // [0] its shape, then a compound's children
        std::unique_ptr<btCollisionObject> object;              // a btRigidBody for bodies
        Tag tag;
        // The game's body just after its last step: what code changed since shows against it.
        bool hasPost = false;
        btTransform post = btTransform::getIdentity();
        btVector3 postLinear{0, 0, 0}, postAngular{0, 0, 0};
        int postState = 0;
        btScalar postSleepTime = 0;
        std::vector<Twin*> ignoring;  // twins it must not touch (spring-joined)
        bool seen = false;
    };

    struct Filter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* a = static_cast<const Tag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
            const auto* b = static_cast<const Tag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
            if (!a || !b) return true;
            if (!a->body && !b->body) return false;
            if (a->body && a->body == b->body) return false;
            if (!(a->moves || b->moves || a->trigger || b->trigger)) return false;
            return (a->layers & b->mask) != 0 && (b->layers & a->mask) != 0;
        }
    };

    static constexpr int kKindFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;

    static void BeforeGameStep(btDynamicsWorld* w, btScalar dt) {
        static_cast<BulletMirror*>(w->getWorldUserInfo())->Before(dt);
    }
    static void AfterGameStep(btDynamicsWorld* w, btScalar) { static_cast<BulletMirror*>(w->getWorldUserInfo())->After(); }

    static bool Same(const btTransform& a, const btTransform& b) {
        return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
               a.getBasis()[2] == b.getBasis()[2];
    }

    // ---- before the game's step: bring the mirror to what the game was told, then step it ----
    void Before(btScalar dt) {
        auto t0 = std::chrono::steady_clock::now();
        if (guard_) guard_(true);
        platform::SetPhysicsHeapApart(true);
        if (world_->getGravity() != game_.getGravity()) world_->setGravity(game_.getGravity());
        const btCollisionObjectArray& objects = game_.getCollisionObjectArray();
        if (!InOrder()) Match();
        for (int i = 0; i < objects.size(); ++i) Tell(*byIndex_[static_cast<std::size_t>(i)]);
        IgnoreJoined();
        auto s0 = std::chrono::steady_clock::now();
        world_->stepSimulation(dt, 0, dt);
        stepMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count());
        platform::SetPhysicsHeapApart(false);
        if (guard_) guard_(false);
        gameInnerStart_ = std::chrono::steady_clock::now();
        workMs_ += std::chrono::duration<double, std::milli>(gameInnerStart_ - t0).count();
    }

    // The twins line up with the game's objects as they did last step (the usual case).
    bool InOrder() const {
        const btCollisionObjectArray& objects = game_.getCollisionObjectArray();
        if (static_cast<std::size_t>(objects.size()) != byIndex_.size()) return false;
        for (int i = 0; i < objects.size(); ++i) {
            const Twin* t = byIndex_[static_cast<std::size_t>(i)];
            if (t->game != objects[i] || t->id != IdOf(objects[i])) return false;
        }
        return true;
    }

    static std::uint64_t IdOf(const btCollisionObject* o) {
        const auto* tag = static_cast<const platform::detail::ObjectTag*>(o->getUserPointer());
        return tag ? tag->id : 0;
    }

    // Objects joined or left the game's world: twins made for the new, dropped for the gone.
    void Match() {
        for (auto& [key, twin] : twins_) twin.seen = false;
        const btCollisionObjectArray& objects = game_.getCollisionObjectArray();
        lastOrder_.swap(byIndex_);
        byIndex_.clear();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            auto it = twins_.find(o);
            if (it != twins_.end() && it->second.id != IdOf(o)) {  // another object at a freed one's address
                Drop(it->second);
                std::erase(lastOrder_, &it->second);
                twins_.erase(it);
                it = twins_.end();
                ++leaves_;
            }
            if (it == twins_.end()) {
                it = twins_.emplace(o, Twin{}).first;
                Make(it->second, o);
                ++joins_;
            }
            it->second.seen = true;
            byIndex_.push_back(&it->second);
        }
        // The gone leave in the order they stood (the mirror's lists then change as the same
        // program's would, run after run).
        for (Twin* t : lastOrder_) {
            if (t->seen) continue;
            const btCollisionObject* key = t->game;
            Drop(*t);
            twins_.erase(key);
            ++leaves_;
        }
        mostObjects_ = std::max(mostObjects_, twins_.size());
    }

    void Drop(Twin& t) {
        for (Twin* other : t.ignoring) {
            other->object->setIgnoreCollisionCheck(t.object.get(), false);
            std::erase(other->ignoring, &t);
        }
        t.ignoring.clear();
        world_->removeCollisionObject(t.object.get());
    }

    // A twin as the game's object is now: its full state, as when it joins a bare world.
    void Make(Twin& t, const btCollisionObject* o) {
        t.game = o;
        t.id = IdOf(o);
        Build(t);
        btCollisionObject& m = *t.object;
        m.setWorldTransform(o->getWorldTransform());
        m.setInterpolationWorldTransform(o->getInterpolationWorldTransform());
        if (const btRigidBody* g = btRigidBody::upcast(o)) {
            auto* b = static_cast<btRigidBody*>(&m);
            b->setLinearVelocity(g->getLinearVelocity());
            b->setAngularVelocity(g->getAngularVelocity());
            b->setInterpolationLinearVelocity(g->getInterpolationLinearVelocity());
            b->setInterpolationAngularVelocity(g->getInterpolationAngularVelocity());
        }
        m.forceActivationState(o->getActivationState());
        m.setDeactivationTime(o->getDeactivationTime());
        Add(t);
    }

    // The twin's shape and object for the game's present shape and kind (its motion kept when
    // it is rebuilt: the game's body keeps its own through a rebuild too).
    void Build(Twin& t) {
        const btCollisionObject* o = t.game;
        t.gameShape = o->getCollisionShape();
        t.shapes.clear();
        t.shapes.push_back(nullptr);  // the object's own shape goes first, a compound's children after
        t.shapes.front() = Clone(t.gameShape, t.shapes);
        btCollisionShape* shape = t.shapes.front().get();
        if (const btRigidBody* g = btRigidBody::upcast(o)) {
            btRigidBody::btRigidBodyConstructionInfo info(MassOf(*g), nullptr, shape,
                                                          g->getInvMass() > 0 ? g->getLocalInertia() : btVector3(0, 0, 0));
            t.object = std::make_unique<btRigidBody>(info);
        } else {
            t.object = std::make_unique<btCollisionObject>();
            t.object->setCollisionShape(shape);
        }
        t.object->setUserPointer(&t.tag);
        t.kindFlags = o->getCollisionFlags() & kKindFlags;
        Settings(t);
    }

    void Add(Twin& t) {
        if (auto* b = btRigidBody::upcast(t.object.get()))
            world_->addRigidBody(b, -1, -1);  // the filter above decides, not groups
        else
            world_->addCollisionObject(t.object.get(), -1, -1);
    }

    static std::unique_ptr<btCollisionShape> CloneLeaf(const btCollisionShape* s) {
        std::unique_ptr<btConvexInternalShape> c;
        switch (s->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                c = std::make_unique<btBoxShape>(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                c = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(s)->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* cap = static_cast<const btCapsuleShape*>(s);
                const btScalar r = cap->getRadius(), h = 2 * cap->getHalfHeight();
                if (cap->getUpAxis() == 0) c = std::make_unique<btCapsuleShapeX>(r, h);
                else if (cap->getUpAxis() == 2) c = std::make_unique<btCapsuleShapeZ>(r, h);
                else c = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            default: return std::make_unique<btSphereShape>(s->getMargin());  // the game makes no other kind
        }
        CopyDimensions(static_cast<const btConvexInternalShape*>(s), *c);
        return c;
    }

    // Exactly the game's dimensions and margin (rebuilding from sizes would round differently).
    static void CopyDimensions(const btConvexInternalShape* from, btConvexInternalShape& to) {
        to.setMargin(from->getMargin());
        to.setImplicitShapeDimensions(from->getImplicitShapeDimensions());
    }

    static std::unique_ptr<btCollisionShape> Clone(const btCollisionShape* s,
                                                   std::vector<std::unique_ptr<btCollisionShape>>& children) {
        if (!s->isCompound()) return CloneLeaf(s);
        const auto* g = static_cast<const btCompoundShape*>(s);
        auto c = std::make_unique<btCompoundShape>(true, g->getNumChildShapes());
        for (int i = 0; i < g->getNumChildShapes(); ++i) {
            children.push_back(CloneLeaf(g->getChildShape(i)));
            c->addChildShape(g->getChildTransform(i), children.back().get());
        }
        return c;
    }

    // A shape the game changed in place (a ball that grows, a part that moved on its body).
    void FollowShape(Twin& t) {
        const btCollisionShape* g = t.gameShape;
        btCollisionShape* m = t.shapes.front().get();
        if (!g->isCompound()) {
            FollowLeaf(g, m);
            return;
        }
        const auto* gc = static_cast<const btCompoundShape*>(g);
        auto* mc = static_cast<btCompoundShape*>(m);
        bool changed = false;
        for (int i = 0; i < gc->getNumChildShapes(); ++i) {
            changed = FollowLeaf(gc->getChildShape(i), mc->getChildShape(i)) || changed;
            if (!Same(gc->getChildTransform(i), mc->getChildTransform(i))) {
                mc->updateChildTransform(i, gc->getChildTransform(i), false);
                changed = true;
            }
        }
        if (changed) mc->recalculateLocalAabb();
    }

    static bool FollowLeaf(const btCollisionShape* g, btCollisionShape* m) {
        const auto* gi = static_cast<const btConvexInternalShape*>(g);
        auto* mi = static_cast<btConvexInternalShape*>(m);
        if (gi->getImplicitShapeDimensions() == mi->getImplicitShapeDimensions() && gi->getMargin() == mi->getMargin())
            return false;
        CopyDimensions(gi, *mi);
        return true;
    }

    // The mass the game gave Bullet (the component's own figure: 1/(1/m) may round off).
    static btScalar MassOf(const btRigidBody& g) {
        if (g.getInvMass() <= 0) return 0;
        const auto* tag = static_cast<const platform::detail::ObjectTag*>(g.getUserPointer());
        if (tag && tag->body && tag->body->ref) {
            const btScalar m = tag->body->ref->mass();
            if (btScalar(1.0) / m == g.getInvMass()) return m;
        }
        return 1 / g.getInvMass();
    }

    // Values the game may set at any time: copied as told.
    void Settings(Twin& t) {
        const btCollisionObject* o = t.game;
        btCollisionObject& m = *t.object;
        m.setCollisionFlags(o->getCollisionFlags());
        m.setFriction(o->getFriction());
        m.setRestitution(o->getRestitution());
        m.setRollingFriction(o->getRollingFriction());
        m.setSpinningFriction(o->getSpinningFriction());
        if (const auto* gt = static_cast<const platform::detail::ObjectTag*>(o->getUserPointer())) {
            t.tag.layers = gt->layerBits;
            t.tag.mask = gt->collideMask;
            t.tag.trigger = gt->trigger;
            t.tag.body = gt->body;
            t.tag.moves = gt->body && !gt->body->kinematic;
        }
        const btRigidBody* g = btRigidBody::upcast(o);
        if (!g) return;
        auto* b = static_cast<btRigidBody*>(&m);
        if (b->getInvMass() != g->getInvMass() || b->getInvInertiaDiagLocal() != g->getInvInertiaDiagLocal()) {
            b->setMassProps(MassOf(*g), g->getInvMass() > 0 ? g->getLocalInertia() : btVector3(0, 0, 0));
            b->setInvInertiaDiagLocal(g->getInvInertiaDiagLocal());  // exactly, not through 1/(1/x)
            b->updateInertiaTensor();
            b->setCollisionFlags(o->getCollisionFlags());  // a mass of 0 marks the body static
        }
        b->setFlags(g->getFlags());
        if (b->getGravity() != g->getGravity()) b->setGravity(g->getGravity());
        b->setDamping(g->getLinearDamping(), g->getAngularDamping());
        b->setSleepingThresholds(g->getLinearSleepingThreshold(), g->getAngularSleepingThreshold());
        b->setLinearFactor(g->getLinearFactor());
        b->setAngularFactor(g->getAngularFactor());
    }

    // What a program would tell bare Bullet about this object before the step.
    void Tell(Twin& t) {
        const btCollisionObject* o = t.game;
        if (o->getCollisionShape() != t.gameShape || (o->getCollisionFlags() & kKindFlags) != t.kindFlags) {
            Rebuild(t);
        } else {
            FollowShape(t);
            Settings(t);
        }
        btCollisionObject& m = *t.object;
        const btRigidBody* g = btRigidBody::upcast(o);
        if (!g || g->isStaticOrKinematicObject()) {
            // Moved by the game: told the new pose (a kinematic body works out its own speed).
            if (!Same(m.getWorldTransform(), o->getWorldTransform())) {
                m.setWorldTransform(o->getWorldTransform());
                if (!g) m.setInterpolationWorldTransform(o->getInterpolationWorldTransform());
            }
            if (m.getActivationState() != o->getActivationState()) m.forceActivationState(o->getActivationState());
            return;
        }
        auto* b = static_cast<btRigidBody*>(&m);
        if (t.hasPost) {
            if (!Same(g->getWorldTransform(), t.post)) {  // teleported by code
                b->setWorldTransform(g->getWorldTransform());
                b->setInterpolationWorldTransform(g->getInterpolationWorldTransform());
            }
            // Speed given by code (a throw, a knock, a velocity written): the same change.
            if (g->getLinearVelocity() != t.postLinear)
                b->setLinearVelocity(b->getLinearVelocity() + (g->getLinearVelocity() - t.postLinear));
            if (g->getAngularVelocity() != t.postAngular)
                b->setAngularVelocity(b->getAngularVelocity() + (g->getAngularVelocity() - t.postAngular));
            if (g->getActivationState() != t.postState || g->getDeactivationTime() != t.postSleepTime) {  // woken
                b->forceActivationState(g->getActivationState());
                b->setDeactivationTime(g->getDeactivationTime());
            }
        }
        // The step's forces without gravity, which Bullet has already added to an awake body
        // (and the mirror's own step adds to its own).
        btVector3 force = g->getTotalForce();
        if (g->isActive() && g->getInvMass() > 0)
            force -= g->getGravity() * (btScalar(1.0) / g->getInvMass()) * g->getLinearFactor();
        if (!force.isZero()) b->applyCentralForce(force);
        if (!g->getTotalTorque().isZero()) b->applyTorque(g->getTotalTorque());
    }

    // The game gave the object a new shape or kind: the twin too, keeping its own motion.
    void Rebuild(Twin& t) {
        std::vector<Twin*> ignoring = t.ignoring;
        for (Twin* other : ignoring) Unignore(t, *other);
        const btTransform pose = t.object->getWorldTransform(), interp = t.object->getInterpolationWorldTransform();
        btVector3 lin(0, 0, 0), ang(0, 0, 0);
        if (auto* old = btRigidBody::upcast(t.object.get())) lin = old->getLinearVelocity(), ang = old->getAngularVelocity();
        const int state = t.object->getActivationState();
        const btScalar sleep = t.object->getDeactivationTime();
        world_->removeCollisionObject(t.object.get());
        Build(t);
        t.object->setWorldTransform(pose);
        t.object->setInterpolationWorldTransform(interp);
        if (auto* b = btRigidBody::upcast(t.object.get())) b->setLinearVelocity(lin), b->setAngularVelocity(ang);
        t.object->forceActivationState(state);
        t.object->setDeactivationTime(sleep);
        Add(t);
    }

    // Spring-joined bodies the game keeps apart: Bullet's own per-pair ignore list.
    void IgnoreJoined() {
        bool any = false;
        for (const Twin* t : byIndex_) {
            any = any || !t->ignoring.empty();
            if (t->tag.body && btRigidBody::upcast(t->object.get()))
                any = any || !static_cast<const platform::detail::BodyRecord*>(t->tag.body)->joined.empty();
        }
        if (!any) return;
        bodyTwins_.clear();
        for (Twin* t : byIndex_)
            if (t->tag.body && btRigidBody::upcast(t->object.get())) bodyTwins_[t->tag.body] = t;
        for (Twin* t : byIndex_) {
            if (!btRigidBody::upcast(t->object.get()) || !t->tag.body) continue;
            const auto& joined = static_cast<const platform::detail::BodyRecord*>(t->tag.body)->joined;
            // Drop the pairs no longer joined.
            for (std::size_t i = t->ignoring.size(); i-- > 0;) {
                Twin* other = t->ignoring[i];
                if (std::find(joined.begin(), joined.end(), other->tag.body) == joined.end()) Unignore(*t, *other);
            }
            for (const platform::detail::BodyRecord* j : joined) {
                auto it = bodyTwins_.find(j);
                if (it == bodyTwins_.end()) continue;
                Twin* other = it->second;
                if (std::find(t->ignoring.begin(), t->ignoring.end(), other) != t->ignoring.end()) continue;
                t->object->setIgnoreCollisionCheck(other->object.get(), true);
                other->object->setIgnoreCollisionCheck(t->object.get(), true);
                t->ignoring.push_back(other);
                other->ignoring.push_back(t);
            }
        }
    }

    static void Unignore(Twin& a, Twin& b) {
        a.object->setIgnoreCollisionCheck(b.object.get(), false);
        b.object->setIgnoreCollisionCheck(a.object.get(), false);
        std::erase(a.ignoring, &b);
        std::erase(b.ignoring, &a);
    }

    // ---- after the game's step: remember where its bodies went, and compare ------------------
    void After() {
        auto t0 = std::chrono::steady_clock::now();
        gameInnerMs_.push_back(std::chrono::duration<double, std::milli>(t0 - gameInnerStart_).count());
        gameInnerAcc_ += gameInnerMs_.back();
        if (guard_) guard_(true);
        double largest = 0;
        for (Twin* t : byIndex_) {
            const btRigidBody* g = btRigidBody::upcast(t->game);
            if (!g || g->isStaticOrKinematicObject()) continue;
            t->hasPost = true;
            t->post = g->getWorldTransform();
            t->postLinear = g->getLinearVelocity();
            t->postAngular = g->getAngularVelocity();
            t->postState = g->getActivationState();
            t->postSleepTime = g->getDeactivationTime();
            const double d = (t->post.getOrigin() - t->object->getWorldTransform().getOrigin()).length();
            largest = std::max(largest, d);
        }
        Tracking& k = tracking_;
        k.largest = std::max(k.largest, largest);
        if (largest > 1e-3 && k.firstOverMm < 0) k.firstOverMm = k.steps;
        if (largest > 1e-2 && k.firstOverCm < 0) k.firstOverCm = k.steps;
        if (largest <= 1e-3) ++k.stepsWithinMm;
        k.gamePairs += game_.getPairCache()->getNumOverlappingPairs();
        k.mirrorPairs += world_->getPairCache()->getNumOverlappingPairs();
        k.gameTouching += Touching(*game_.getDispatcher());
        k.mirrorTouching += Touching(*world_->getDispatcher());
        ++k.steps;
        if (guard_) guard_(false);
        workMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    // First made and last gone: the mirror's Bullet objects are made and freed with the heap
    // apart, so the game's free lists (and its count of Bullet's allocations) stay its own.
    struct HeapApart {
        HeapApart() { platform::SetPhysicsHeapApart(true); }
        ~HeapApart() { platform::SetPhysicsHeapApart(false); }
    } heap_;
    static long Touching(btDispatcher& d) {
        long n = 0;
        for (int i = 0; i < d.getNumManifolds(); ++i) n += d.getManifoldByIndexInternal(i)->getNumContacts() > 0;
        return n;
    }

    btDiscreteDynamicsWorld& game_;
    Guard guard_;
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    Filter filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unordered_map<const btCollisionObject*, Twin> twins_;
    std::vector<Twin*> byIndex_;  // the twins in the order of the game's objects
    std::vector<Twin*> lastOrder_;  // byIndex_ of the step before, while matching
    std::unordered_map<const void*, Twin*> bodyTwins_;
    std::vector<double> stepMs_, gameInnerMs_;
    std::chrono::steady_clock::time_point gameInnerStart_;
    double workMs_ = 0, gameInnerAcc_ = 0;
    std::size_t mostObjects_ = 0;
    long joins_ = 0, leaves_ = 0;
    Tracking tracking_;
};

}  // namespace bench
