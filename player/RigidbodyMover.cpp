/*
 * Moves the player character by its transform on every physics step. A downward ray first sets the
 * height from the ground, the speed is then measured and handed to the animator, and the forward
 * step comes last. Only that last step depends on PlayerController, so a waiting character still
 * follows the ground and still reports its speed.
 */
#include "player/RigidbodyMover.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerController.h"
#include "utils/VectorExtensionMethods.h"

namespace Code {

using Mirel::Utils::VectorExtensionMethods;
using platform::Vector3;

void RigidbodyMover::Awake() {
    rb = GetComponent<platform::Rigidbody>();
    animator = GetComponent<platform::Animator>();
    velocityUtil = std::make_unique<Mirel::Utils::VelocityUtil>(transform());
}

void RigidbodyMover::FixedUpdate() {
    platform::Transform& self = transform();
    const auto& config = Data()->config;

    // The ray starts high above the character so that it also finds ground that rose ahead.
    platform::RaycastHit hit;
    // Height 20 is a world height, not an offset, so the 100-unit ray reaches down to y = -80.
    // Without a hit tagged "Ground" the character keeps its height.
    const Vector3 from = VectorExtensionMethods::WithY(self.position(), 20);
    if (platform::Physics::Raycast(from, Vector3::down(), hit, 100, static_cast<int>(config.layerName.value)) &&
        hit.collider->gameObject().CompareTag("Ground")) {
        platform::Log::Info(hit.collider->gameObject().name);
        self.setPosition(VectorExtensionMethods::WithY(self.position(), hit.point.y));
    }

    velocityUtil->Update();
    animator->SetFloat("speed", velocityUtil->speed);

    PlayerController* player = PlayerController::Instance();
    if (!player) throw platform::MissingReferenceError("no PlayerController in the scene for the walk");
    if (player->playerState == PlayerState::Waiting) return;
    // Self space makes this the character's own forward: at speed 5, a step of 0.02 s covers 0.1
    // units.
    self.Translate({0, 0, speed * platform::Time::deltaTime()}, platform::Space::Self);
}

void RigidbodyMover::Reflect(platform::TypeBuilder<RigidbodyMover>& t) {
    t.Base<Mirel::DataBehaviour<>>().Field("speed", &RigidbodyMover::speed);
}

}  // namespace Code
