#pragma once
// An ordered list of feedback effects on a scene object, played and reset as one.
// Template use: {"type": "FeedbackPlayer", "effects": [{"kind": "punchScale", ...}, ...]}
// (effect kinds and their fields: Feedback.h). Authored events may call Play and Reset.
#include <memory>
#include <vector>

#include "platform/effects/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tween.h"

namespace platform {

class FeedbackPlayer : public Component {
public:
    std::vector<std::unique_ptr<Feedback>> effects;

    // Starts every effect in list order: those without a delay at once, the others when their
    // delay has passed (game time). Playing again restarts the effects.
    void Play();
    // Cancels effects still waiting for their delay and stops the running ones, putting back
    // what they changed (scale, colour); particles already spawned live on.
    void Reset();
    // Some effect is waiting for its delay or still changing something.
    bool IsPlaying() const;

    // Appends an effect (players built in code); returns it.
    template <class K>
    K& Add(std::unique_ptr<K> effect) {
        K& k = *effect;
        effects.push_back(std::move(effect));
        return k;
    }

    // Bursts its effects spawn wait in their pools from the level's load on.
    void WarmPools(Scene& scene) override;

    // Pooled things (balloons, enemy balls) play their effects as built when they come back.
    bool Recyclable() const override { return true; }
    void ResetForReuse() override;

    static void Reflect(TypeBuilder<FeedbackPlayer>& t);

private:
    std::vector<Tween> waiting_;  // delayed starts
};

}  // namespace platform
