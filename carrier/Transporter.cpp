#include "carrier/Transporter.h"

#include <algorithm>

#include "framework/MirelEvents.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

namespace Code {

using platform::Vector3;

namespace {

void PlayIfSet(const platform::Ref<platform::FeedbackPlayer>& feedback) {
    if (feedback) feedback->Play();
}

}  // namespace

void Transporter::Awake() {
    currenBalls = {};
    // Every carried ball has a place, and each one knocked off is given a body: room for those
    // now, and for the list of those going.
    const std::size_t places = localPositions.size();
    currenBalls.reserve(places);
    knocking_.reserve(places);
    transform().ReserveChildren(places);  // each pickup is carried as a child
    gameObject().scene().ReserveComponents<platform::Rigidbody>(static_cast<int>(places));
    platform::PhysicsWorld::Main().Reserve(places, 0);
    // The frame-rate target is the game controller's alone (60); the carrier leaves it be.
    player_ = PlayerController::Instance();
    if (player_)
        player_->onSpawnBall.Subscribe(this, &Transporter::SpawnBall);
    else
        platform::Log::Error("Transporter: no PlayerController in the scene when the carrier was created, so new balls "
                             "will not be paid for; the player must come before the carrier in the scene",
                             this);
}

void Transporter::OnDestroy() {
    // The player may outlive the carrier (tests, authored removal): leave its event clean.
    if (player_) player_->onSpawnBall.Unsubscribe(this, &Transporter::SpawnBall);
}

void Transporter::Start() {
    for (int i = 0; i < kStartBalls; ++i) AddBall();
    platform::After(this, 0.1f, [this] { onBallCountUpdate(); });
}

void Transporter::AddBall() {
    const platform::Prefab& pickup = Data()->config.collectable;
    platform::SceneObject* obj = pickup.Instantiate(transform().position(), platform::Quaternion::identity());
    Collectable* c = obj->GetComponent<Collectable>();
    if (!c) throw platform::MissingReferenceError("the pickup template \"" + pickup.path() + "\" has no Collectable");
    c->GoToTransporter(true);
}

void Transporter::Collect(Collectable& c) {
    currenBalls.emplace_back(&c);
    onCollect();
    onBallCountUpdate();
    PlayIfSet(collectFeedBack);
}

std::optional<Vector3> Transporter::GetLocalPosition() {
    if (localPositions.empty()) {
        platform::Log::Warning("Transporter: no free place left for another ball; the pickup stays where it is", this);
        return std::nullopt;
    }
    const Vector3 place = localPositions.front();
    localPositions.erase(localPositions.begin());
    return place;
}

void Transporter::AddLocalPosition(Vector3 pos) { localPositions.push_back(pos); }

void Transporter::SpawnBall(Ball&) {
    if (Collectable* spent = SpendBall()) spent->gameObject().scene().Destroy(spent->gameObject());
}

Collectable* Transporter::SpendBall() {
    DropGone();
    // The player only spawns a ball while one is carried; anyone else asking gets nothing.
    if (currenBalls.empty()) return nullptr;
    Collectable& c = *currenBalls.back();
    GivePlaceBack(c);
    currenBalls.pop_back();
    onSpendBall(c);
    onBallCountUpdate();
    PlayIfSet(spendFeedBack);
    return &c;
}

void Transporter::LoseBall(int count, LossCause by) {
    DropGone();
    PlayIfSet(loseBallFeedback);
    onLoseBall();
    onBallCountUpdate();  // before the list changes: the display re-reads the count every frame

    const int n = static_cast<int>(currenBalls.size());
    std::vector<platform::Ref<Collectable>>& working = knocking_;
    working.clear();
    if (count < n) {
        for (int i = 0; i < count; ++i) {
            working.push_back(currenBalls[i]);
            GivePlaceBack(*currenBalls[i]);
        }
        for (auto& ball : working) {
            currenBalls.erase(std::find(currenBalls.begin(), currenBalls.end(), ball));
            KnockOff(*ball);
        }
        return;
    }

    // All of them, and the level: these balls keep their places.
    lossCause = n == 0 ? LossCause::OutOfBalloons : by;
    working.assign(currenBalls.begin(), currenBalls.end());
    for (auto& ball : working) {
        KnockOff(*ball);
        currenBalls.erase(std::find(currenBalls.begin(), currenBalls.end(), ball));
    }
    Mirel::MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, false));
    PlayerController* player = player_ ? player_.get() : PlayerController::Instance();
    if (player) {
        if (player->animator) player->animator->setEnabled(false);
        player->playerState = PlayerState::Waiting;
    }
}

void Transporter::GivePlaceBack(Collectable& c) {
    // A pickup still flying in gives back the place it was flying to, not where it is now.
    const auto place = c.TakePlace();
    AddLocalPosition(place ? *place : c.transform().localPosition());
}

void Transporter::DropGone() {
    // A carried ball destroyed by anything but the carrier is no ball to spend or knock off.
    std::erase_if(currenBalls, [](const platform::Ref<Collectable>& c) { return !c; });
}

void Transporter::KnockOff(Collectable& c) {
    auto* body = c.gameObject().AddComponent<platform::Rigidbody>();
    c.transform().SetParent(nullptr, true);
    body->AddExplosionForce(15, transform().position(), 2, 1, platform::ForceMode::Impulse);
}

void Transporter::LateUpdate() {
    if (!target) return;  // nothing to follow yet
    const Vector3 own = transform().position();
    const Vector3 followed = target->position();
    transform().setPosition({own.x + followOffset.x,
                             platform::Mathf::Lerp(own.y, followed.y, 0.2f) + followOffset.y,
                             followed.z + followOffset.z});
}

void Transporter::Setup() {
    childs.clear();
    localPositions.clear();
    auto visit = [this](auto& self, platform::Transform& t) -> void {
        childs.emplace_back(&t);
        localPositions.push_back(t.localPosition());
        for (platform::Transform* child : t.children()) self(self, *child);
    };
    visit(visit, transform());
}

void Transporter::Reflect(platform::TypeBuilder<Transporter>& t) {
    t.Base<Mirel::DataBehaviour<Transporter>>()
        .Field("target", &Transporter::target)
        .Field("childs", &Transporter::childs)
        .Field("localPositions", &Transporter::localPositions)
        .Field("followOffset", &Transporter::followOffset)
        .Field("collectFeedBack", &Transporter::collectFeedBack)
        .Field("spendFeedBack", &Transporter::spendFeedBack)
        .Field("loseBallFeedback", &Transporter::loseBallFeedback)
        .Method("AddBall", &Transporter::AddBall)
        .Method("Setup", &Transporter::Setup);
}

}  // namespace Code
