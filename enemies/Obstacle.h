#pragma once
// Something in the player's way that breaks when a ball hits it (or the player runs into it):
// the intact model gives way to a pre-cut one whose pieces tumble, turn grey, freeze and shrink.
#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class FeedbackPlayer;
struct Collision;
}  // namespace platform

namespace Code {

class Obstacle : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::SceneObject> normalGo;   // the intact model, shown until the break
    platform::Ref<platform::SceneObject> breakedGo;  // the pre-cut model; each direct child is a piece
    platform::Ref<platform::FeedbackPlayer> breakFeedback;  // played when the obstacle breaks

    // Swaps the intact model for the pieces, left where the obstacle stands now. Breaking an
    // obstacle that is already broken does nothing.
    void Break();

    void OnCollisionEnter(const platform::Collision& collision) override;
    // A break loosens every piece in one step: the room for it is made as the level loads.
    void WarmPools(platform::Scene& scene) override;

    static void Reflect(platform::TypeBuilder<Obstacle>& t);
};

}  // namespace Code
