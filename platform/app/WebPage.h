#pragma once
// The browser build's side of its page (web/shell.html): the options from the page's URL, and the
// save folder that lives in the browser's IndexedDB. The page mounts that folder and fills it
// before main runs; every save that reaches the file is copied back to IndexedDB.
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace platform::WebPage {

// The save folder inside the page's file system.
inline constexpr const char* kSaveFolder = "/save";

// Replaces `args` with the options of the URL's query; false (message printed) when the query
// holds something the page doesn't take.
bool ArgumentsFromQuery(const std::string& query, const std::string& assetsFolder, std::vector<std::string>& args);

// Points the saves at the IndexedDB folder and has each save copied to lasting storage.
void Prepare(Options& options);

}  // namespace platform::WebPage
