/*
 * Reports load errors as a ContentError holding the file and the JSON pointer built from the keys
 * entered so far.
 */
#include "platform/scene/FileLoadContext.h"

#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace platform {

void FileLoadContext::Fail(const std::string& what) { throw ContentError(file_, Pointer(), what); }

std::string FileLoadContext::Pointer() const {
    std::string p;
    for (const auto& key : path_) {
        p += '/';
        for (char c : key) {
            // Escaped so a slash inside a key is not read as a separator: "a/b" becomes "a~1b".
            if (c == '~') p += "~0";
            else if (c == '/') p += "~1";
            else p += c;
        }
    }
    return p;
}

Prefab FileLoadContext::LoadPrefab(const std::string& path) {
    try {
        return Resources::LoadPrefab(path);
    } catch (const ContentError& e) {
        // Keeps the inner message; exceptions of other types pass through unchanged.
        throw ContentError(file_, Pointer(), "cannot load template \"" + path + "\": " + e.what());
    }
}

// The wanted type is ignored here; FieldCodec<Ref<T>> checks the returned object with a
// dynamic_cast.
Object* FileLoadContext::LoadAsset(const std::string& path, const std::string&) {
    try {
        return Resources::LoadAsset(path);
    } catch (const ContentError& e) {
        throw ContentError(file_, Pointer(), "cannot load asset \"" + path + "\": " + e.what());
    }
}

}  // namespace platform
