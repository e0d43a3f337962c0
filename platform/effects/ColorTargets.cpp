/*
 * Finds how to read and write a component's colour by asking the registered kinds in registration
 * order; the first that answers wins.
 */
#include "platform/effects/ColorTargets.h"

#include "platform/scene/SceneObject.h"

namespace platform {

std::vector<ColorTargets::Entry>& ColorTargets::Entries() {
    // Built on first use, so a kind may register during static initialisation.
    static std::vector<Entry> entries;
    return entries;
}

ColorAccess ColorTargets::For(Component& c) {
    for (const Entry& e : Entries())
        if (ColorAccess a = e.make(c)) return a;
    return {};
}

ColorAccess ColorTargets::For(const SceneObject& obj, Component** found) {
    for (const auto& c : obj.components())
        if (ColorAccess a = For(*c)) {
            if (found) *found = c.get();
            return a;
        }
    return {};
}

}  // namespace platform
