/*
 * Gathers the sound names used in the data files, plus those the code plays itself, and reports
 * each one the sound bank can't find. CheckSoundNames needs the bank first and stops with a single
 * fault without it, as no name could be looked up. It then walks each JSON file under the resource
 * root with Collect, which fills a list of Use entries that are checked one by one.
 */
#include "game/SoundNameChecks.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/SoundBank.h"
#include "platform/scene/Resources.h"

namespace game {
namespace {

using nlohmann::json;

// Names the code plays itself (buttons of the pause panel and the switches).
constexpr const char* kCodeSounds[] = {"click"};
// GameSounds' fields that name sounds.
constexpr const char* kGameSoundsFields[] = {"music", "throwSound", "winSound", "loseSound", "chargeSound",
                                             "fullChargeSound"};

// The spot is the path of keys and indexes inside the file, such as "/objects/2/sound".
struct Use {
    std::string spot, name;
};

void Collect(const json& node, const std::string& spot, std::vector<Use>& uses, int depth) {
    if (depth > 64) return;  // the loaders report anything this deep
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) Collect(node[i], spot + "/" + std::to_string(i), uses, depth + 1);
        return;
    }
    if (!node.is_object()) return;
    // A missing key and a value that isn't text both read as empty.
    auto text = [&](const char* key) { return node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : ""; };
    // A node of kind "sound" is recorded even without a name, so the lookup judges it; an
    // AudioSource without one is left out.
    if (text("kind") == "sound" || (text("type") == "AudioSource" && !text("sound").empty()))
        uses.push_back({spot + "/sound", text("sound")});
    if (text("method") == "PlaySound" && node.contains("arg")) uses.push_back({spot + "/arg", text("arg")});
    if (text("type") == "GameSounds")
        for (const char* f : kGameSoundsFields)
            if (node.contains(f)) uses.push_back({spot + "/" + f, text(f)});
    // Goes on into the children even after a match, since a node that names a sound may hold
    // others that do too.
    for (auto it = node.begin(); it != node.end(); ++it) Collect(it.value(), spot + "/" + it.key(), uses, depth + 1);
}

}  // namespace

std::vector<std::string> CheckSoundNames(const std::string& bankPath) {
    std::vector<std::string> faults;
    if (!platform::Resources::Exists(bankPath)) return {platform::Resources::FileFor(bankPath).string() + ": the sound bank is missing"};
    auto* bank = platform::Resources::Load<platform::SoundBank>(bankPath);
    if (!bank) return {platform::Resources::FileFor(bankPath).string() + ": not a SoundBank"};
    auto known = [&](const std::string& name) { return bank->Find(name) != nullptr; };
    for (const char* name : kCodeSounds)
        if (!known(name))
            faults.push_back(platform::Resources::FileFor(bankPath).string() + " at /sounds: the game plays \"" + name +
                             "\" but the bank has no such sound");
    std::error_code ec;
    const std::filesystem::path root = platform::Resources::Root();
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the faults the same order on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // Turns a path such as "root/levels/a.json" into "levels/a", the form without extension
        // that LoadJson is given.
        std::string resource = std::filesystem::relative(f, root).replace_extension().generic_string();
        std::vector<Use> uses;
        try {
            Collect(platform::Resources::LoadJson(resource), "", uses, 0);
        } catch (const std::exception&) {
            continue;  // a file that doesn't parse is reported by the content scan
        }
        for (const Use& u : uses)
            if (!known(u.name))
                faults.push_back(f.string() + " at " + u.spot + ": no sound named \"" + u.name + "\" in " +
                                 platform::Resources::FileFor(bankPath).string());
    }
    return faults;
}

}  // namespace game
