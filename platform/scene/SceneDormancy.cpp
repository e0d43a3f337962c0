// The scene's dormant units: a level's top-level pieces doze off while far from play and wake
// before anything near can reach them (see Scene::AddDormantUnits).
#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Vicinity.h"

namespace platform {

Scene::DormancyHook Scene::dormancyHook_ = nullptr;
Scene::ReachMeasure Scene::reachMeasure_ = nullptr;

namespace {
// Beyond what a dozing mover covered while dormant, what it may cover before the next look
// (a frame's worth of fixed steps, with room to spare).
constexpr float kDriftHorizon = 0.25f;

template <class F>
void ForEachInSubtree(SceneObject& o, F&& f) {
    f(o);
    for (Transform* child : o.transform().children()) ForEachInSubtree(child->gameObject(), f);
}
}  // namespace

void Scene::AddDormantUnits(SceneObject& parent) {
    for (Transform* child : parent.transform().children()) {
        Unit u;
        u.root = Ref<SceneObject>(&child->gameObject());
        child->gameObject().dormantUnit_ = static_cast<int>(units_.size());
        awakeUnits_.push_back(static_cast<std::uint32_t>(units_.size()));
        units_.push_back(std::move(u));
    }
    waking_.reserve(units_.size());
    filed_.reserve(units_.size());
    dozing_.reserve(units_.size());
    driftingUnits_.reserve(units_.size());
}

void Scene::ForgetUnits() {
    for (Unit& u : units_)
        if (SceneObject* root = u.root.get()) root->dormantUnit_ = -1;
    units_.clear();
    awakeUnits_.clear();
    driftingUnits_.clear();
    filed_.clear();
    filedWidest_ = 0;
    waking_.clear();
    dozing_.clear();
    dormantCount_ = 0;
}

void Scene::Measure(Unit& u) {
    SceneObject& root = *u.root;
    u.center = root.transform().position();
    float spread = 0, drift = 0, outreach = 0;
    ForEachInSubtree(root, [&](SceneObject& o) {
        const float away = Vector3::Distance(o.transform().position(), u.center);
        spread = std::max(spread, away);
        for (const auto& c : o.components()) {
            if (c->dormancy() == Component::Dormancy::Dozes) drift = std::max(drift, c->dormantDrift());
            outreach = std::max(outreach, away + c->dormantReach());
        }
    });
    const float reach = reachMeasure_ ? reachMeasure_(root.transform()) : 0;
    // Every collider lies within `reach` of the root and every pivot within `spread`; turned
    // about any pivot in it, what it carries stays within three times the larger of the two.
    u.radius = std::max(3 * std::max(reach, spread), outreach);
    u.drift = drift;
}

float Scene::Extent(const Unit& u) const {
    const float gone = u.dormant ? Time::time() - u.since : 0;
    return u.radius + u.drift * (gone + kDriftHorizon);
}

bool Scene::FarNow(const Unit& u) const { return Vicinity::IsFar(u.center, Extent(u)); }

const Scene::Unit* Scene::UnitOf(int unit) const {
    if (unit < 0 || static_cast<std::size_t>(unit) >= units_.size()) return nullptr;
    return &units_[static_cast<std::size_t>(unit)];
}

void Scene::SetDormantMode(SceneObject& root, bool dormant) {
    ForEachInSubtree(root, [dormant](SceneObject& o) {
        for (const auto& c : o.components())
            c->dormantMode_ = dormant ? static_cast<std::uint8_t>(1 + static_cast<int>(c->dormancy())) : Component::kAwake;
    });
}

void Scene::DozeFar() {
    if (!Vicinity::active()) return;
    dozing_.clear();
    std::erase_if(awakeUnits_, [this](std::uint32_t index) {
        const SceneObject* root = units_[index].root.get();
        return !root || root->isDestroying();  // gone with its piece
    });
    // A unit dozes off only once it has stayed out of reach for the settling time, so one that
    // leaves play for a moment (a camera swinging past it) is not put off and woken over and over.
    const float now = Time::time(), settle = Vicinity::settle();
    auto settled = [now, settle](Unit& u) {
        if (u.outSince < 0) u.outSince = now;
        return now - u.outSince >= settle;
    };
    for (std::uint32_t index : awakeUnits_) {
        Unit& u = units_[index];
        // The last measure, moved with the root, first: only a unit that looks far is measured,
        // and only once it has settled there.
        if (u.radius >= 0) {
            u.center = u.root->transform().position();
            if (!Vicinity::OutOfReach(u.center, Extent(u))) {
                u.outSince = -1;
                continue;
            }
            if (!settled(u)) continue;
        }
        Measure(u);
        if (!Vicinity::OutOfReach(u.center, Extent(u))) {
            u.outSince = -1;
            continue;
        }
        if (!settled(u)) continue;
        u.candidate = true;
        dozing_.push_back(index);
    }
    if (dozing_.empty()) return;
    // A live spot of a body that stays awake keeps what it can reach awake; units far from play
    // whose bodies touch only one another doze off together (a unit's own bodies never keep it
    // awake: they stop with it).
    auto awakeSpot = [this](int unit) {
        const Unit* u = UnitOf(unit);
        return !u || !u->candidate;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::uint32_t index : dozing_) {
            Unit& u = units_[index];
            if (!u.candidate || !Vicinity::TouchesSpot(u.center, Extent(u), awakeSpot)) continue;
            u.candidate = false;
            changed = true;
        }
    }
    bool any = false;
    for (std::uint32_t index : dozing_) {
        if (!units_[index].candidate) continue;
        units_[index].candidate = false;
        Doze(index);
        any = true;
    }
    if (!any) return;
    std::erase_if(awakeUnits_, [this](std::uint32_t index) { return units_[index].dormant; });
    // Their bodies leave the simulation before the next step: their spots go now.
    Vicinity::DropSpotsIf([this](int unit) {
        const Unit* u = UnitOf(unit);
        return u && u->dormant;
    });
}

void Scene::Doze(std::uint32_t index) {
    Unit& u = units_[index];
    u.dormant = true;
    u.since = Time::time();
    ++dormantCount_;
    SetDormantMode(*u.root, true);
    if (u.drift > 0)
        driftingUnits_.push_back(index);
    else
        File(index);
    if (dormancyHook_) dormancyHook_(*u.root, true);
}

void Scene::WakeNear() {
    if (dormantCount_ == 0) return;
    waking_.clear();
    float lo = 0, hi = 0;
    if (!Vicinity::Span(lo, hi)) {
        // Nothing can be far: everything wakes.
        for (std::uint32_t i = 0; i < units_.size(); ++i)
            if (units_[i].dormant) waking_.push_back(i);
    } else {
        for (std::uint32_t index : driftingUnits_)
            if (!units_[index].root || !FarNow(units_[index])) waking_.push_back(index);
        // Only a unit whose centre lies within the widest radius of the stretch can be near.
        auto it = std::lower_bound(filed_.begin(), filed_.end(), lo - filedWidest_,
                                   [](const Filed& f, float z) { return f.z < z; });
        for (; it != filed_.end() && it->z <= hi + filedWidest_; ++it) {
            const Unit& u = units_[it->index];
            if (!u.root || !FarNow(u)) waking_.push_back(it->index);
        }
    }
    if (waking_.empty()) return;
    // In the order the units were added, whatever order they were found in.
    std::sort(waking_.begin(), waking_.end());
    for (std::uint32_t index : waking_) Wake(index);
}

void Scene::Wake(std::uint32_t index) {
    Unit& u = units_[index];
    if (u.drift > 0)
        std::erase(driftingUnits_, index);
    else
        Unfile(index);
    u.dormant = false;
    u.outSince = -1;
    --dormantCount_;
    SceneObject* root = u.root.get();
    if (!root) return;  // gone while dormant: forgotten
    ++unitsWoken_;
    SetDormantMode(*root, false);
    awakeUnits_.push_back(index);
    if (dormancyHook_) dormancyHook_(*root, false);
}

void Scene::File(std::uint32_t index) {
    Unit& u = units_[index];
    u.filedAt = u.center.z;
    auto at = std::upper_bound(filed_.begin(), filed_.end(), u.filedAt, [](float z, const Filed& f) { return z < f.z; });
    filed_.insert(at, Filed{u.filedAt, index});
    filedWidest_ = std::max(filedWidest_, u.radius);
}

void Scene::Unfile(std::uint32_t index) {
    const Unit& u = units_[index];
    auto it = std::lower_bound(filed_.begin(), filed_.end(), u.filedAt, [](const Filed& f, float z) { return f.z < z; });
    while (it != filed_.end() && it->z == u.filedAt && it->index != index) ++it;
    if (it != filed_.end() && it->index == index) filed_.erase(it);
    if (filed_.empty()) filedWidest_ = 0;
}

}  // namespace platform
