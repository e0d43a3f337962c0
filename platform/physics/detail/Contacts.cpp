#include "platform/physics/detail/Contacts.h"

#include <algorithm>
#include <deque>

#include "platform/physics/detail/BulletMath.h"
#include "platform/scene/Scene.h"

namespace platform::detail {

namespace {
constexpr int kManifoldPoints = 4;  // the most a Bullet manifold keeps
constexpr std::size_t kRoomForPairs = 256;
constexpr std::size_t kRoomForEvents = 64;
}  // namespace

ContactTracker::ContactTracker() {
    touching_.reserve(kRoomForPairs);
    found_.reserve(kRoomForPairs);
    begun_.reserve(kRoomForPairs);
    events_.reserve(kRoomForEvents);
    for (std::size_t i = 0; i < kRoomForEvents; ++i) {
        ContactEvent& fresh = events_.emplace_back();
        fresh.forA.contacts.reserve(kManifoldPoints);
        fresh.forB.contacts.reserve(kManifoldPoints);
    }
}

bool ContactTracker::Pair::operator<(const Pair& o) const {
    if (idA != o.idA) return idA < o.idA;
    if (idB != o.idB) return idB < o.idB;
    return trigger < o.trigger;
}

std::span<const ContactEvent> ContactTracker::Update(btDispatcher& dispatcher) {
    found_.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const ColliderRecord* last0 = nullptr;
        const ColliderRecord* last1 = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRecord* r0 = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderRecord* r1 = ColliderAt(m->getBody1(), pt.m_index1);
            if (!r0 || !r1 || r0 == r1 || (r0 == last0 && r1 == last1)) continue;
            last0 = r0;
            last1 = r1;
            Pair p;
            p.aIsBody0 = r0->id < r1->id;
            p.a = p.aIsBody0 ? r0 : r1;
            p.b = p.aIsBody0 ? r1 : r0;
            p.idA = p.a->id;
            p.idB = p.b->id;
            p.trigger = r0->values.trigger || r1->values.trigger;
            p.manifold = m;
            found_.push_back(p);
        }
    }
    // A dormant collider's pairs hold as they were until it wakes: it neither leaves nor meets
    // anything meanwhile (its body is out of the simulation).
    for (const Pair& p : touching_)
        if (p.a->dormant || p.b->dormant) {
            found_.push_back(p);
            found_.back().manifold = nullptr;
        }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
                 found_.end());

    // Both lists are sorted: walk them together. Ended pairs are told at once, begun ones after.
    eventCount_ = 0;
    begun_.clear();
    auto was = touching_.begin();
    auto now = found_.begin();
    while (was != touching_.end() || now != found_.end()) {
        if (now == found_.end() || (was != touching_.end() && *was < *now)) {
            MakeEvent(*was, false);
            --was->a->contacts;
            --was->b->contacts;
            ++was;
        } else if (was == touching_.end() || *now < *was) {
            begun_.push_back(static_cast<std::size_t>(now - found_.begin()));
            ++now->a->contacts;
            ++now->b->contacts;
            ++now;
        } else {
            ++was;
            ++now;
        }
    }
    touching_.swap(found_);
    for (std::size_t i : begun_) MakeEvent(touching_[i], true);
    return {events_.data(), eventCount_};
}

namespace {
// Tells one side about the other; the contact list keeps its room from earlier steps.
void Tell(Collision& told, const Ref<Collider>& other, const Ref<Rigidbody>& otherBody, const Ref<Collider>& self,
          Vector3 relativeVelocity) {
    told.collider = other;
    told.rigidbody = otherBody;
    told.thisCollider = self;
    told.contacts.clear();
    told.relativeVelocity = relativeVelocity;
    told.impulse = {};
}
}  // namespace

void ContactTracker::MakeEvent(const Pair& p, bool begin) {
    if (eventCount_ == events_.size()) {
        // Room for a full manifold's points on each side, once.
        ContactEvent& fresh = events_.emplace_back();
        fresh.forA.contacts.reserve(kManifoldPoints);
        fresh.forB.contacts.reserve(kManifoldPoints);
    }
    ContactEvent& e = events_[eventCount_++];
    e.begin = begin;
    e.trigger = p.trigger;
    e.a = p.a->ref;
    e.b = p.b->ref;
    e.bodyA = p.a->owner ? p.a->owner->ref : Ref<Rigidbody>();
    e.bodyB = p.b->owner ? p.b->owner->ref : Ref<Rigidbody>();
    btVector3 va = p.a->owner ? p.a->owner->preStepVelocity : btVector3(0, 0, 0);
    btVector3 vb = p.b->owner ? p.b->owner->preStepVelocity : btVector3(0, 0, 0);
    if (p.trigger) {
        // Triggers carry no collision: what a reused slot held is let go of.
        Tell(e.forA, {}, {}, {}, {});
        Tell(e.forB, {}, {}, {}, {});
        return;
    }
    Tell(e.forA, e.b, e.bodyB, e.a, FromBt(vb - va));
    Tell(e.forB, e.a, e.bodyA, e.b, FromBt(va - vb));
    if (!begin) return;
    // The manifold is valid until the next step; copy what each side needs now.
    const btPersistentManifold* m = p.manifold;
    btVector3 impulseOnA(0, 0, 0);
    for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // normalWorldOnB points from body1 toward body0.
        btVector3 towardA = p.aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        Vector3 mid = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        e.forA.contacts.push_back({mid, FromBt(towardA), pt.getDistance()});
        e.forB.contacts.push_back({mid, FromBt(-towardA), pt.getDistance()});
        impulseOnA += towardA * pt.getAppliedImpulse();
    }
    e.forA.impulse = FromBt(impulseOnA);
    e.forB.impulse = FromBt(-impulseOnA);
}

void ContactTracker::Forget(ColliderRecord& record) {
    std::erase_if(touching_, [&](const Pair& p) {
        if (p.a != &record && p.b != &record) return false;
        --p.a->contacts;
        --p.b->contacts;
        return true;
    });
}

void ContactTracker::Clear() {
    for (const Pair& p : touching_) {
        p.a->contacts = 0;
        p.b->contacts = 0;
    }
    touching_.clear();
}

namespace {

// The components a party's moment goes to: its collider's object, then its body's object. Kept
// as handles (a handler may add or destroy components), in room kept from earlier steps.
void Receivers(const Collider& self, const Ref<Rigidbody>& body, std::vector<Ref<Component>>& out) {
    out.clear();
    for (const auto& c : self.gameObject().components()) out.emplace_back(c.get());
    if (Rigidbody* b = body.get(); b && &b->gameObject() != &self.gameObject())
        for (const auto& c : b->gameObject().components()) out.emplace_back(c.get());
}

// One receivers list per delivery in progress (a handler may step a world of its own); a deque,
// so a deeper list never moves the ones in use.
// Made with the program, with room for the receivers of a few nested deliveries, so a level's
// first contacts take none.
std::deque<std::vector<Ref<Component>>> MakeReceiverLists() {
    constexpr std::size_t kDepths = 2, kReceivers = 32;
    std::deque<std::vector<Ref<Component>>> lists(kDepths);
    for (auto& l : lists) l.reserve(kReceivers);
    return lists;
}
std::deque<std::vector<Ref<Component>>> receiverLists = MakeReceiverLists();
std::deque<std::vector<Ref<Component>>>& ReceiverLists() { return receiverLists; }
std::size_t deliveryDepth = 0;

// A party takes part in contacts while its collider is alive, switched on and in an active
// object; a handler earlier in the same step may have changed any of that.
bool Present(const Ref<Collider>& party) {
    const Collider* c = party.get();
    return c && c->isActiveAndEnabled();
}

void DeliverSide(const ContactEvent& e, const Ref<Collider>& self, const Ref<Collider>& other,
                 const Ref<Rigidbody>& selfBody, const Collision& told) {
    if (!Present(self) || !Present(other)) return;
    const char* moment = e.trigger ? (e.begin ? "OnTriggerEnter" : "OnTriggerExit")
                                   : (e.begin ? "OnCollisionEnter" : "OnCollisionExit");
    auto& lists = ReceiverLists();
    if (lists.size() <= deliveryDepth) lists.emplace_back();
    std::vector<Ref<Component>>& receivers = lists[deliveryDepth];
    Receivers(*self, selfBody, receivers);
    ++deliveryDepth;
    struct Leave {
        ~Leave() { --deliveryDepth; }
    } leave;
    for (const Ref<Component>& target : receivers) {
        // Earlier handlers may have destroyed or switched off either party or this receiver.
        if (!Present(self) || !Present(other)) return;
        Component* c = target.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider& o = *other;
        try {
            if (e.trigger) {
                if (e.begin) c->OnTriggerEnter(o);
                else c->OnTriggerExit(o);
            } else {
                if (e.begin) c->OnCollisionEnter(told);
                else c->OnCollisionExit(told);
            }
        } catch (...) {
            Scene::ReportFailure(c, moment);
        }
    }
}

}  // namespace

void Deliver(std::span<const ContactEvent> events) {
    for (const ContactEvent& e : events) {
        DeliverSide(e, e.a, e.b, e.bodyA, e.forA);
        DeliverSide(e, e.b, e.a, e.bodyB, e.forB);
    }
}

}  // namespace platform::detail
