#include "platform/app/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <iostream>

#include "platform/app/PageQuery.h"
#include "platform/services/SaveStore.h"

namespace platform::WebPage {

bool ArgumentsFromQuery(const std::string& query, const std::string& assetsFolder, std::vector<std::string>& args) {
    PageQueryResult r = ArgumentsFromPageQuery(query, assetsFolder);
    if (!r.error.empty()) {
        std::cerr << "balloon_toss: " << r.error << '\n';
        return false;
    }
    args = std::move(r.args);
    return true;
}

void Prepare(Options& options) {
    options.saveDir = kSaveFolder;
    // The page's persistSaves copies the folder to IndexedDB (one copy at a time, the last
    // request always honoured).
    SaveStore::Main().SetOnWritten([] { EM_ASM({ if (Module.persistSaves) Module.persistSaves(); }); });
}

}  // namespace platform::WebPage
#endif
