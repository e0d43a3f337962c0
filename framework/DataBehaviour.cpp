/*
 * Fills a cache owned by the caller, either only when it holds nothing live or unconditionally.
 */
#include "framework/DataBehaviour.h"

#include "platform/scene/Resources.h"

namespace Mirel {

platform::Ref<SOCodes::GameConfig> CachedGameData(platform::Ref<SOCodes::GameConfig>& cache) {
    if (!cache) LoadGameData(cache);
    return cache;
}

void LoadGameData(platform::Ref<SOCodes::GameConfig>& cache) {
    const std::string& path = Editor::MirelConsts::currentGameDataName;
    // A missing resource empties the cache, dropping any earlier reference.
    cache = platform::Resources::Exists(path) ? platform::Resources::Load<SOCodes::GameConfig>(path) : nullptr;
}

}  // namespace Mirel
