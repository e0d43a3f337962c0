#pragma once
// One entry of a MirelFeel: a short tag and the feedback player it plays or resets.
#include <string>

#include "platform/effects/FeedbackPlayer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

struct MirelFeedbacks {
    std::string tag;
    platform::Ref<platform::FeedbackPlayer> feedbacks;

    static void Reflect(platform::TypeBuilder<MirelFeedbacks>& t) {
        t.Field("tag", &MirelFeedbacks::tag).Field("feedbacks", &MirelFeedbacks::feedbacks);
    }
};

}  // namespace Code::Utils
