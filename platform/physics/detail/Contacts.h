#pragma once
// Internal: turns Bullet's contact manifolds into begin and end moments per collider pair, and
// delivers them to the components of both parties.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/detail/Records.h"

namespace platform::detail {

// One moment for one pair, with everything each side will be told (taken before any delivery).
struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Collision forA, forB;  // collisions only: what A and B are told about the other
};

class ContactTracker {
public:
    // Makes room up front for more pairs and moments than a level's busiest step has, so the
    // first crowded step of a level takes nothing from the heap either.
    ContactTracker();
    // Compares the pairs touching in the manifolds now with those of the last step. Returns the
    // moments to deliver: every ended pair, then every begun one, each in pair order. They stay
    // valid until the next Update, which reuses their room (a step allocates nothing once the
    // lists have grown to the level's usual number of contacts).
    std::span<const ContactEvent> Update(btDispatcher& dispatcher);
    // A collider leaves the world: its pairs end without a moment.
    void Forget(ColliderRecord& record);
    void Clear();
    std::size_t size() const { return touching_.size(); }

private:
    struct Pair {
        std::uint64_t idA = 0, idB = 0;  // idA < idB
        bool trigger = false;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
        bool aIsBody0 = true;
        bool operator<(const Pair& o) const;
        bool SameKey(const Pair& o) const { return idA == o.idA && idB == o.idB && trigger == o.trigger; }
    };
    void MakeEvent(const Pair& p, bool begin);
    std::vector<Pair> touching_, found_;
    std::vector<std::size_t> begun_;   // this step's begun pairs, as places in found_
    std::vector<ContactEvent> events_;  // room for events; the first eventCount_ are this step's
    std::size_t eventCount_ = 0;
};

// Calls the moments on both parties' components. Both parties are checked again before each
// call, so a handler may destroy or switch off either one: from then on a party whose collider
// is gone, switched off or in an inactive object hears nothing and nobody hears of it.
// Destroyed or disabled receiving components are passed over.
void Deliver(std::span<const ContactEvent> events);

}  // namespace platform::detail
