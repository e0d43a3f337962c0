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
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Panel.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

namespace game {
namespace {

// Where the bot puts its finger: low in the middle of the screen, clear of every button.
constexpr platform::Vector2 kFingerAt{0.5f, 0.25f};
constexpr double kCoolDown = 0.35;        // the throw lock is 0.25 s; a little more for the next ball
constexpr double kBaseHold = 0.2;         // in a base the arc is aimed for us: a short charge will do
constexpr float kNearest = 6, kFarthest = 26;  // stretch throws reach this band ahead
constexpr double kFlight = 0.9;           // a stretch throw is in the air about this long: wait and see
constexpr double kAimedGiveUp = 3.0;      // an aimed ball that touched nothing by now never will

constexpr double kStep = 0.02;             // the physics step the charge grows in
constexpr double kLongestHold = 3.0;       // well past a full charge

// Where a stretch throw after holding `hold` seconds comes down, ahead of where the character
// stands now, foreseen with the charge's own formulas and the ball as it hangs: the ball grows
// and lightens step by step, leaves at the hand's pace plus the impulse, and falls under
// gravity to the ground (its collider's radius above it), thrown from wherever the character
// has walked to by then.
float ForeseenReach(Code::PlayerController& player, double hold) {
    const auto& config = player.Data()->config;
    const platform::Vector3 at = player.transform().position();
    Code::Ball* hanging = player.CurrentBall();
    if (hanging && !hanging->joint) hanging = nullptr;  // that one is already on its way
    const platform::Vector3 ballAt = hanging ? hanging->transform().position() : player.ballSpawnPoint->position();
    float radius = 0.5f;
    if (hanging)
        if (auto* sphere = hanging->GetComponentInChildren<platform::SphereCollider>()) radius = sphere->radius;

    float scale = 0.5f, mass = Code::PlayerController::MassFor(config, scale);
    for (double t = 0; t < hold; t += kStep) {
        mass = Code::PlayerController::MassFor(config, scale);
        scale = Code::PlayerController::GrownScale(config, scale, static_cast<float>(kStep));
    }
    const float height = Code::PlayerController::ThrowHeightFor(config, scale);
    const platform::Vector3 hand = player.HandVelocity();
    const platform::Vector3 v =
        hand + Code::PlayerController::StretchImpulse(config, platform::Vector3::Distance(at, ballAt), height) / mass;

    const float g = -platform::PhysicsSettings::gravity().y;
    const float drop = std::max(ballAt.y - at.y - radius, 0.0f);
    const float flight = (v.y + std::sqrt(v.y * v.y + 2 * g * drop)) / g;
    return (ballAt.z - at.z) + v.z * flight + hand.z * static_cast<float>(hold);
}

// The bot looks every frame: its searches visit the scene and build no lists.
bool MenuShowing(const platform::Scene& scene) {
    bool showing = false;
    scene.ForEachObjectOfType<platform::Panel>([&](platform::Panel* p) { showing = showing || p->gameObject().name == "MainMenuPanel"; });
    return showing;
}

}  // namespace

double Autoplay::HoldFor(float distance) {
    Code::PlayerController* player = Code::PlayerController::Instance();
    if (!player) return kStep;
    // The shortest hold that reaches the distance; beyond the longest throw, the longest hold.
    double hold = kStep;
    for (; hold < kLongestHold; hold += kStep)
        if (ForeseenReach(*player, hold) >= distance) break;
    return hold;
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
    scene.ForEachObjectOfType<Code::Obstacle>([&](Code::Obstacle* o) {
        if (o->normalGo && o->normalGo->activeInHierarchy()) consider(o->normalGo->transform().position(), true);
    });
    // A pickup is worth a ball while it can still be touched (a carried one no longer can, nor
    // one knocked off the carrier).
    scene.ForEachObjectOfType<Code::Collectable>([&](Code::Collectable* c) {
        const platform::Collider* touch = c->GetComponent<platform::Collider>();
        if (touch && touch->enabled() && !c->GetComponentInParent<Code::Transporter>())
            consider(c->transform().position(), carried >= 2);
    });
    // A bomb clears whatever it is wired to; one ball sets it off.
    scene.ForEachObjectOfType<Code::BombBehaviour>([&](Code::BombBehaviour* b) {
        if (b->gameObject().activeInHierarchy()) consider(b->transform().position(), true);
    });
    return best;
}

bool Autoplay::EnemyAhead(platform::Vector3 player) const {
    bool ahead = false;
    platform::Scene::Active()->ForEachObjectOfType<Code::Enemy>([&](Code::Enemy* e) {
        const float by = e->transform().position().z - player.z;
        ahead = ahead || (!e->isDead && by > 0 && by < 16);
    });
    return ahead;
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
                thrown_ = player->CurrentBall();
                if (!aimed_.empty() && !aimed_.back().ball) aimed_.back().ball = thrown_;
                Release();
                if (!aimedHold_) lastStretch_ = now;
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
        // The arc lands on the base's first enemy: send as many balloons as it has guards and a
        // life, then see what they did before sending more.
        Code::Enemy* enemy = player->subscribedEnemyBase ? player->subscribedEnemyBase->GetEnemy() : nullptr;
        std::erase_if(aimed_, [&](const Aimed& a) {
            return !a.enemy || now - a.at > kAimedGiveUp || (a.ball && a.ball->TouchedSinceThrow()) ||
                   (a.at < now && !a.ball);
        });
        if (enemy) {
            int coming = static_cast<int>(std::count_if(aimed_.begin(), aimed_.end(),
                                                        [&](const Aimed& a) { return a.enemy.get() == enemy; }));
            if (coming >= static_cast<int>(enemy->guards.size()) + 1) return;
            aimed_.push_back({platform::Ref<Code::Enemy>(enemy), {}, now + kBaseHold});
        }
        Press();
        phase_ = Phase::Holding;
        phaseEnds_ = now + kBaseHold;
        aimedHold_ = true;
        return;
    }
    // Out on the lane, one balloon at a time: the last one may still take what it was thrown at.
    if (now - lastStretch_ < kFlight) return;
    if (std::optional<float> d = TargetAhead(at, carried)) {
        Press();
        phase_ = Phase::Holding;
        phaseEnds_ = now + HoldFor(*d);
        aimedHold_ = false;
    }
}

}  // namespace game
