/*
 * Turns the distance between two handles into a tension value each frame and ties the rope's life
 * to one throw. Enabling subscribes to the player's onThrow; the first throw heard ends that
 * subscription and schedules the removal of the whole object.
 */
#include "player/Rope.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"
#include "player/PlayerController.h"
#include "utils/Extensions.h"

namespace Code {

void Rope::OnEnable() {
    if (PlayerController* player = PlayerController::Instance())
        player->onThrow.Subscribe(this, &Rope::OnThrow);
    else
        platform::Log::Error("Rope: no PlayerController in the scene; this rope will not go after a throw", this);
}

void Rope::Update() {
    if (handle1 && handle2) CalculateTension();
}

void Rope::CalculateTension() {
    // The remap falls as the distance grows, and the clamp cuts both ends: 7 units give 0.2, held
    // at 0.4; 4 give 0.85; 1 gives 1.5, held at 1.2.
    const float d = platform::Vector3::Distance(handle1->position(), handle2->position());
    // An inverted range: a short rope reads taut.
    tension = platform::Mathf::Clamp(Mirel::Utils::Extensions::Remap(d, 7, 1, 0.2f, 1.5f), 0.4f, 1.2f);
}

void Rope::OnThrow() {
    // Unsubscribing first keeps another throw within the 0.25 s from scheduling a second removal.
    if (PlayerController* player = PlayerController::Instance()) player->onThrow.Unsubscribe(this, &Rope::OnThrow);
    platform::After(this, 0.25f, [this] { gameObject().scene().Destroy(gameObject()); });
}

void Rope::Reflect(platform::TypeBuilder<Rope>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("handle1", &Rope::handle1)
        .Field("handle2", &Rope::handle2)
        .Field("material", &Rope::material)
        .Field("tension", &Rope::tension)
        .Method("CalculateTension", &Rope::CalculateTension);
}

}  // namespace Code
