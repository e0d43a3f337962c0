/*
 * Resolves a tag to an entry, then plays or resets that entry's player. Play and Revert both go
 * through Find, which also logs a miss.
 */
#include "level_behaviours/MirelFeel.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Code::Utils {

namespace {
std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

const MirelFeedbacks* MirelFeel::Find(const std::string& tag) {
    const std::string wanted = Upper(tag);
    for (const MirelFeedbacks& entry : feedbacks)
        if (Upper(entry.tag) == wanted) return &entry;
    platform::Log::Error(gameObject().name + " tag not match = " + tag, &gameObject());
    return nullptr;
}

void MirelFeel::Play(std::string tag) {
    // Find has already logged a null entry; an entry without a player is skipped with no log line.
    if (const MirelFeedbacks* entry = Find(tag); entry && entry->feedbacks) entry->feedbacks->Play();
}

void MirelFeel::Revert(std::string tag) {
    if (const MirelFeedbacks* entry = Find(tag); entry && entry->feedbacks) entry->feedbacks->Reset();
}

void MirelFeel::Reflect(platform::TypeBuilder<MirelFeel>& t) {
    t.Field("feedbacks", &MirelFeel::feedbacks).Method("Play", &MirelFeel::Play).Method("Revert", &MirelFeel::Revert);
}

}  // namespace Code::Utils
