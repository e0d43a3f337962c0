#include "game/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "carrier/Collectable.h"
#include "carrier/Transporter.h"
#include "enemies/BombBehaviour.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "enemies/Obstacle.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Panel.h"
#include "player/PlayerController.h"
#include "player/RigidbodyMover.h"

namespace game {
namespace {

// Where the bot puts its finger: low in the middle of the screen, clear of every button.
constexpr platform::Vector2 kFingerAt{0.5f, 0.25f};
constexpr double kCoolDown = 0.35;        // the throw lock is 0.25 s; a little more for the next ball
constexpr double kBaseHold = 0.2;         // in a base the arc is aimed for us: a short charge will do
constexpr double kFlight = 0.9;           // a stretch throw is in the air about this long: wait and see
constexpr double kAimedFlight = 1.8;      // an aimed arc takes about this long to land
constexpr float kNearest = 6, kFarthest = 26;  // stretch throws reach this band ahead

// Landing distances of a stretch throw by hold time, ahead of where the ball leaves the hand,
// measured on a flat strip with the game's tuning (bench/throw_curve prints the same curve).
// Holding longer throws farther, up to a full charge.
struct Sample {
    double hold;
    float distance;
};
constexpr Sample kCurve[] = {{0.05, 5.2f}, {0.4, 5.9f},  {0.8, 7.4f},   {1.0, 8.4f},  {1.25, 10.5f},
                             {1.5, 13.4f}, {1.75, 18.3f}, {2.0, 27.8f}, {2.25, 38.9f}};
constexpr float kHangAhead = 0.6f;  // the ball hangs this far in front of the character

float Landing(double hold) {
    if (hold <= kCurve[0].hold) return kCurve[0].distance;
    for (std::size_t i = 1; i < std::size(kCurve); ++i)
        if (hold <= kCurve[i].hold) {
            const Sample& a = kCurve[i - 1];
            const Sample& b = kCurve[i];
            return a.distance + static_cast<float>((hold - a.hold) / (b.hold - a.hold)) * (b.distance - a.distance);
        }
    return kCurve[std::size(kCurve) - 1].distance;
}

bool MenuShowing(const platform::Scene& scene) {
    for (platform::Panel* p : scene.FindObjectsOfType<platform::Panel>())
        if (p->gameObject().name == "MainMenuPanel") return true;
    return false;
}

}  // namespace

double Autoplay::HoldFor(float distance, float walkSpeed) {
    // While the finger is down the character walks on: the throw must cover what is left.
    auto reach = [&](double hold) { return kHangAhead + Landing(hold) + walkSpeed * static_cast<float>(hold); };
    double lo = kCurve[0].hold, hi = kCurve[std::size(kCurve) - 1].hold;
    if (reach(lo) >= distance) return lo;
    if (reach(hi) <= distance) return hi;
    for (int i = 0; i < 30; ++i) {
        double mid = (lo + hi) / 2;
        (reach(mid) < distance ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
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
    // Stopped by a base (a player sees the character stop at once) or standing still a moment.
    bool standing = now - movedAt_ > 0.2 || player->playerState == Code::PlayerState::Waiting;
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
        // The arc lands on the base's first enemy: send as many balloons as it has guards and
        // a life, then wait for them to land before sending more.
        Code::Enemy* enemy = player->subscribedEnemyBase ? player->subscribedEnemyBase->GetEnemy() : nullptr;
        std::erase_if(aimed_, [&](const Aimed& a) { return now - a.at > kAimedFlight || !a.enemy; });
        if (enemy) {
            int coming = static_cast<int>(std::count_if(aimed_.begin(), aimed_.end(),
                                                        [&](const Aimed& a) { return a.enemy.get() == enemy; }));
            if (coming >= static_cast<int>(enemy->guards.size()) + 1) return;
            aimed_.push_back({platform::Ref<Code::Enemy>(enemy), now + kBaseHold});
        }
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
        auto* walk = player->GetComponent<Code::RigidbodyMover>();
        bool walking = player->playerState == Code::PlayerState::Walking && !standing;
        phaseEnds_ = now + HoldFor(*d, walking && walk ? walk->speed : 0.0f);
        lastStretch_ = phaseEnds_;
    }
}

}  // namespace game
