#include "enemies/Obstacle.h"

#include <vector>

#include "enemies/CollisionParty.h"
#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweening.h"

namespace Code {

namespace {
constexpr float kFirstShrink = 0.99f;  // of the piece's own x scale, on all three axes
constexpr float kFreezeDelayMin = 0.5f, kFreezeDelayMax = 1;
constexpr float kVanishDuration = 1;
constexpr float kGreyDuration = 0.5f;
const platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// One piece comes loose: it greys at once, and after a random moment stops dead and shrinks away.
void LoosenPiece(platform::Transform& piece) {
    platform::ScaleTo(piece, kFirstShrink * piece.localScale().x, 0);
    // The tweens call back only while their target lives, so their callables hold plain
    // pointers (kept inside the callable, not on the heap).
    platform::ScaleTo(piece, 0.0f, kVanishDuration)
        .SetDelay(platform::Random::Range(kFreezeDelayMin, kFreezeDelayMax))
        .OnStart([pieceGo = &piece.gameObject()] {
            if (auto* collider = pieceGo->GetComponent<platform::Collider>()) collider->setEnabled(false);
            if (auto* body = pieceGo->GetComponent<platform::Rigidbody>()) pieceGo->scene().Destroy(*body);
        });
    if (auto* renderer = piece.gameObject().GetComponent<platform::MeshRenderer>()) {
        platform::ColorTo(*renderer, [renderer] { return renderer->GetColor(); },
                          [renderer](platform::Color c) { renderer->SetColor(c); }, kGrey, kGreyDuration);
    }
}
}  // namespace

void Obstacle::Break() {
    // The intact model hidden and the pieces out: this obstacle has broken before.
    if (!normalGo->activeSelf() && breakedGo->activeSelf()) return;
    normalGo->SetActive(false);
    breakedGo->SetActive(true);
    breakedGo->transform().SetParent(nullptr, true);
    if (breakFeedback) breakFeedback->Play();
    // Loosening a piece leaves the hierarchy as it is, so the pieces are walked in place.
    const std::vector<platform::Transform*>& pieces = breakedGo->transform().children();
    for (std::size_t i = 0; i < pieces.size(); ++i) LoosenPiece(*pieces[i]);
}

// The block pool's list for a colour tween's size is shared with every other block of that
// size made during the break: a few more than the pieces need.
constexpr int kSharedColourRoom = 4;

void Obstacle::WarmPools(platform::Scene& scene) {
    if (!breakedGo) return;
    const std::vector<platform::Transform*>& pieces = breakedGo->transform().children();
    std::size_t bodies = 0, colliders = 0;
    for (platform::Transform* piece : pieces) {
        if (piece->gameObject().GetComponent<platform::Rigidbody>()) ++bodies;
        if (piece->gameObject().GetComponent<platform::Collider>()) ++colliders;
    }
    // What LoosenPiece makes for each piece: two scales and a grey fade.
    const int n = static_cast<int>(pieces.size());
    platform::ReserveTransformTweens(2 * n);
    platform::ReserveColorTweens(n + kSharedColourRoom);
    platform::Tweens::Main().Reserve(3 * pieces.size());
    platform::PhysicsWorld::Main().Reserve(bodies, colliders);
    scene.ReserveDestroys();  // the pieces' bodies go together, then the pieces
}

void Obstacle::OnCollisionEnter(const platform::Collision& collision) {
    if (OtherParty(collision).CompareTag("Ball")) Break();
}

void Obstacle::Reflect(platform::TypeBuilder<Obstacle>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("normalGo", &Obstacle::normalGo, platform::kRequired)
        .Field("breakedGo", &Obstacle::breakedGo, platform::kRequired)
        .Field("breakFeedback", &Obstacle::breakFeedback)
        .Method("Break", &Obstacle::Break);
}

}  // namespace Code
