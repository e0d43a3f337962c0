#pragma once
// The one physics world of the game, over Bullet. Components register themselves when they
// become active and leave when they become inactive or are destroyed; the frame loop calls
// Step once per fixed step, after FixedUpdate:
//   1. sync: bodies and shapes are built for newly enabled components; a body whose Transform
//      was moved by code is teleported there; kinematic bodies and static colliders follow their
//      Transforms; shapes follow their objects' scale;
//   2. spring joints push, gravity is taken from PhysicsSettings;
//   3. exactly one simulation step of dt;
//   4. dynamic bodies write their poses back to their Transforms;
//   5. contacts that began or ended in this step are delivered, each once: OnCollisionEnter/Exit
//      or OnTriggerEnter/Exit on every enabled component of each party's object and, when the
//      collider belongs to a body on an ancestor object, of the body's object as well. A moment
//      reaches no component that has been destroyed or disabled meanwhile, so a handler may
//      destroy either party. A contact whose collider is disabled or destroyed ends silently.
#include <cstddef>
#include <memory>

namespace platform {

class Scene;
namespace detail {
class World;
}

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world every component registers with.
    static PhysicsWorld& Main();

    // Throws away the simulation and all contact state (scene loads, tests); components still
    // registered are rebuilt at the next step. Settings (gravity, layer matrix) stay.
    void Reset();

    // One fixed step of `dt` seconds (see above). Every registered component takes part; the
    // scene is the one whose frame is running.
    void Step(Scene& scene, float dt);

    // Brings the simulation up to date with the scene without stepping (queries do this).
    void Sync();

    // Room for `bodies` bodies and `colliders` colliders joining at once later in play (an
    // obstacle's pieces coming loose), made now, as the level loads: their records, the world's
    // lists, and Bullet's blocks for that many boxed bodies (made and dropped, so they wait in
    // the physics free lists). Asking again for no more than before makes nothing.
    void Reserve(std::size_t bodies, std::size_t colliders);

    // What the world holds now (registered components).
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t contactCount() const;  // touching collider pairs after the last step
    // Simulated (not kinematic) bodies that came back into the simulation from a dormant part
    // of the level (Scene::AddDormantUnits) since the world was made: each waited, and starts
    // again from the pose it had.
    std::size_t bodiesWoken() const;
    // Bodies of dormant parts of the level now, out of the simulation (counted in bodyCount).
    std::size_t dormantBodyCount() const;

    detail::World& impl() { return *world_; }

private:
    std::unique_ptr<detail::World> world_;
};

}  // namespace platform
