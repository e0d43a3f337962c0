#include "camera/SeeThroughBalloon.h"

#include "camera/FramingProbe.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "player/Ball.h"

namespace Code {

void SeeThroughBalloon::Awake() {
    constexpr std::size_t kBalloonMeshes = 16;  // a balloon has a handful; a skin may add a few
    parts_.reserve(kBalloonMeshes);
}

void SeeThroughBalloon::LateUpdate() {
    Ball* ball = HangingBall();
    if (ball != balloon_.get()) Take(ball);
    if (!ball) return;
    const bool hides = cover_.Above(coverToFade);
    const float goal = hides ? seeThroughAlpha : 1.0f;
    const float rate = fadeSeconds > 0 ? (1.0f - seeThroughAlpha) / fadeSeconds : 1e6f;
    opacity_ = platform::Mathf::MoveTowards(opacity_, goal, rate * platform::Time::deltaTime());
    Apply();
}

void SeeThroughBalloon::OnDisable() { Take(nullptr); }

void SeeThroughBalloon::Take(Ball* ball) {
    // The one let go (thrown, or no longer faded) is solid again.
    opacity_ = 1;
    Apply();
    parts_.clear();
    balloon_ = ball;
    if (!ball) return;
    // Every new balloon: visited, not listed, into the room kept from the last one.
    ball->gameObject().ForEachInChildren<platform::MeshRenderer>([&](platform::MeshRenderer* r) { parts_.push_back({r, r->color.a}); },
                                                                true);
}

void SeeThroughBalloon::Apply() {
    for (Part& p : parts_)
        if (p.renderer) p.renderer->color.a = p.alpha * opacity_;
}

void SeeThroughBalloon::Reflect(platform::TypeBuilder<SeeThroughBalloon>& t) {
    t.Field("seeThroughAlpha", &SeeThroughBalloon::seeThroughAlpha)
        .Field("coverToFade", &SeeThroughBalloon::coverToFade)
        .Field("fadeSeconds", &SeeThroughBalloon::fadeSeconds);
}

}  // namespace Code
