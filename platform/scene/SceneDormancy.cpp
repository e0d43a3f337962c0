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
constexpr float kBucket = 16;  // the stretch of z one bucket of dormant units stands for
// Beyond what a dozing mover covered while dormant, what it may cover before the next look
// (a frame's worth of fixed steps, with room to spare).
constexpr float kDriftHorizon = 0.25f;

int BucketOf(float z) {
    constexpr float kFarthest = 1e8f;  // a sight beyond this covers every bucket there can be
    return static_cast<int>(std::floor(std::clamp(z, -kFarthest, kFarthest) / kBucket));
}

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
    dozing_.reserve(units_.size());
    driftingUnits_.reserve(units_.size());
}

void Scene::ForgetUnits() {
    for (Unit& u : units_)
        if (SceneObject* root = u.root.get()) root->dormantUnit_ = -1;
    units_.clear();
    awakeUnits_.clear();
    driftingUnits_.clear();
    buckets_.clear();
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
    for (std::uint32_t index : awakeUnits_) {
        Unit& u = units_[index];
        // The last measure, moved with the root, first: only a unit that looks far is measured.
        if (u.radius >= 0) {
            u.center = u.root->transform().position();
            if (!Vicinity::OutOfReach(u.center, Extent(u))) continue;
        }
        Measure(u);
        if (!Vicinity::OutOfReach(u.center, Extent(u))) continue;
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
        ++checks_;
        for (std::uint32_t index : driftingUnits_)
            if (!units_[index].root || !FarNow(units_[index])) waking_.push_back(index);
        const int from = std::max(BucketOf(lo) - bucketBase_, 0);
        const int to = std::min(BucketOf(hi) - bucketBase_, static_cast<int>(buckets_.size()) - 1);
        for (int b = from; b <= to; ++b)
            for (std::uint32_t index : buckets_[static_cast<std::size_t>(b)]) {
                Unit& u = units_[index];
                if (u.seen == checks_) continue;  // filed in more than one bucket
                u.seen = checks_;
                if (!u.root || !FarNow(u)) waking_.push_back(index);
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
    const int first = BucketOf(u.center.z - u.radius), last = BucketOf(u.center.z + u.radius);
    if (buckets_.empty()) bucketBase_ = first;
    if (first < bucketBase_) {
        buckets_.insert(buckets_.begin(), static_cast<std::size_t>(bucketBase_ - first), {});
        bucketBase_ = first;
    }
    if (last - bucketBase_ >= static_cast<int>(buckets_.size())) buckets_.resize(static_cast<std::size_t>(last - bucketBase_ + 1));
    for (int b = first; b <= last; ++b) buckets_[static_cast<std::size_t>(b - bucketBase_)].push_back(index);
    u.firstBucket = first;
    u.lastBucket = last;
}

void Scene::Unfile(std::uint32_t index) {
    Unit& u = units_[index];
    for (int b = u.firstBucket; b <= u.lastBucket; ++b) {
        std::vector<std::uint32_t>& bucket = buckets_[static_cast<std::size_t>(b - bucketBase_)];
        auto at = std::find(bucket.begin(), bucket.end(), index);
        if (at == bucket.end()) continue;
        *at = bucket.back();
        bucket.pop_back();
    }
    u.lastBucket = u.firstBucket - 1;
}

}  // namespace platform
