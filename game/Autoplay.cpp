#include "game/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "carrier/Collectable.h"
#include "carrier/Transporter.h"
#include "enemies/BombBehaviour.h"
#include "enemies/Enemy.h"
#include "enemies/Obstacle.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Panel.h"
#include "player/PlayerController.h"

namespace game {
namespace {

// Where the bot puts its finger: low in the middle of the screen, clear of every button.
constexpr platform::Vector2 kFingerAt{0.5f, 0.25f};
constexpr double kCoolDown = 0.35;        // the throw lock is 0.25 s; a little more for the next ball
constexpr double kBaseHold = 0.2;         // in a base the arc is aimed for us: a short charge will do
constexpr double kFlight = 0.9;           // a stretch throw is in the air about this long: wait and see
constexpr float kNearest = 6, kFarthest = 26;  // stretch throws reach this band ahead

// Landing distances of a stretch throw by hold time, measured on a flat strip with the game's
// tuning (tests/integration/ThrowTest.cpp plays the same throws). While the balloon still grows
// it gains mass faster than stretch, so within the first 0.3 s a shorter hold throws farther.
struct Sample {
    float distance;
    double hold;
};
constexpr Sample kRange[] = {{5, 0.30}, {8, 0.20}, {15, 0.10}, {26, 0.02}};

bool MenuShowing(const platform::Scene& scene) {
    for (platform::Panel* p : scene.FindObjectsOfType<platform::Panel>())
        if (p->gameObject().name == "MainMenuPanel") return true;
    return false;
}

}  // namespace

double Autoplay::HoldFor(float distance) {
    if (distance <= kRange[0].distance) return kRange[0].hold;
    for (std::size_t i = 1; i < std::size(kRange); ++i)
        if (distance <= kRange[i].distance) {
            const Sample& a = kRange[i - 1];
            const Sample& b = kRange[i];
            return a.hold + (b.hold - a.hold) * (distance - a.distance) / (b.distance - a.distance);
        }
    return kRange[std::size(kRange) - 1].hold;
}

void Autoplay::Press() {
    platform::Vector2 s = platform::Touch::ScreenSize();
    platform::Touch::Press(0, {kFingerAt.x * s.x, kFingerAt.y * s.y});
}

void Autoplay::Release() { platform::Touch::Release(0); }

std::optional<float> Autoplay::TargetAhead(platform::Vector3 player, int carried) const {
    const platform::Scene& scene = *platform::Scene::Active();
    std::optional<float> best;
    auto consider = [&](platform::Vector3 at, bool worth) {
        float ahead = at.z - player.z;
        if (!worth || ahead < kNearest || ahead > kFarthest || std::fabs(at.x - player.x) > 2.5f) return;
        if (!best || ahead < *best) best = ahead;
    };
    // An obstacle costs three balls when walked into; one ball breaks it.
    for (Code::Obstacle* o : scene.FindObjectsOfType<Code::Obstacle>())
        if (o->normalGo && o->normalGo->activeInHierarchy()) consider(o->normalGo->transform().position(), true);
    // A pickup is worth a ball while it can still be touched (a carried one no longer can).
    for (Code::Collectable* c : scene.FindObjectsOfType<Code::Collectable>()) {
        const platform::Collider* touch = c->GetComponent<platform::Collider>();
        if (touch && touch->enabled()) consider(c->transform().position(), carried >= 2);
    }
    // A bomb clears whatever it is wired to; one ball sets it off.
    for (Code::BombBehaviour* b : scene.FindObjectsOfType<Code::BombBehaviour>())
        if (b->gameObject().activeInHierarchy()) consider(b->transform().position(), true);
    return best;
}

bool Autoplay::EnemyAhead(platform::Vector3 player) const {
    for (Code::Enemy* e : platform::Scene::Active()->FindObjectsOfType<Code::Enemy>()) {
        float ahead = e->transform().position().z - player.z;
        if (!e->isDead && ahead > 0 && ahead < 16) return true;
    }
    return false;
}

void Autoplay::BeforeFrame() {
    platform::Scene* scene = platform::Scene::Active();
    if (!scene) return;
    double now = platform::Time::timeAsDouble();

    if (MenuShowing(*scene)) {
        // Tap to play, low on the screen; once a second is plenty.
        if (now - lastMenuTap_ > 1.0) {
            lastMenuTap_ = now;
            Press();
            phase_ = Phase::Holding;
            phaseEnds_ = now + 0.05;
        } else if (phase_ == Phase::Holding && now >= phaseEnds_) {
            Release();
            phase_ = Phase::Idle;
        }
        return;
    }

    Code::PlayerController* player = Code::PlayerController::Instance();
    Code::Transporter* carrier = Code::Transporter::Instance();
    if (!player || !carrier || !player->gameObject().activeInHierarchy()) {
        if (phase_ == Phase::Holding) Release();
        phase_ = Phase::Idle;
        return;
    }
    int carried = static_cast<int>(carrier->currenBalls.size());
    platform::Vector3 at = player->transform().position();
    // Standing still with a live enemy in front: the character is held by a base.
    if (std::fabs(at.z - lastZ_) > 0.01f) movedAt_ = now;
    lastZ_ = at.z;
    bool standing = now - movedAt_ > 0.2;
    bool inBase = standing && EnemyAhead(at);

    switch (phase_) {
        case Phase::Holding:
            if (now >= phaseEnds_) {
                Release();
                phase_ = Phase::Cooling;
                phaseEnds_ = now + kCoolDown;
            }
            return;
        case Phase::Cooling:
            if (now < phaseEnds_) return;
            phase_ = Phase::Idle;
            [[fallthrough]];
        case Phase::Idle:
            break;
    }
    if (carried == 0) return;
    if (inBase) {
        Press();
        phase_ = Phase::Holding;
        phaseEnds_ = now + kBaseHold;
        return;
    }
    // Out on the lane, one balloon at a time: the last one may still take what it was thrown at.
    if (now - lastStretch_ < kFlight) return;
    if (std::optional<float> d = TargetAhead(at, carried)) {
        Press();
        phase_ = Phase::Holding;
        phaseEnds_ = now + HoldFor(*d);
        lastStretch_ = phaseEnds_;
    }
}

}  // namespace game
