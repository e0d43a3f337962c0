// The save store under SIGKILL, the two halves of tools/kill_save.sh:
//   save_churn SAVE_DIR            saves a record through the game's save store over and over, as
//                                  fast as it can, until it is killed; it starts from the record
//                                  in the folder (or 0) and counts up
//   save_churn --check SAVE_DIR N  exit 0 and print the record's number when save.json holds one
//                                  whole record numbered N or more; else exit 1 and say why
//   save_churn --level SAVE_DIR    exit 0 and print the level number when save.json holds the
//                                  game's whole saved record; else exit 1 and say why (the game
//                                  killed after a level advance)
// Each record carries a fill whose size follows its number, so a file cut short or mixed from
// two saves can't pass for a whole one.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/services/SaveStore.h"

namespace {

std::string Fill(long n) { return std::string(static_cast<std::size_t>(n % 4096) * 16, 'x'); }

int Churn(const char* folder) {
    platform::SaveStore& store = platform::SaveStore::Main();
    store.Open(folder);
    long n = store.HasKey("UserData") ? store.LoadJson("UserData").value("levelNo", 0L) : 0;
    for (;;) {
        ++n;
        store.Save("UserData", nlohmann::json{{"levelNo", n}, {"fill", Fill(n)}});
        if (!store.IsPersistent()) return 1;  // the store has said why
    }
}

// save.json's text, or empty (and said why on stdout) when it can't be read.
std::optional<std::string> ReadSave(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cout << file << ": missing\n";
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Check(const std::string& folder, long atLeast) {
    const std::string file = folder + "/save.json";
    const std::optional<std::string> read = ReadSave(file);
    if (!read) return 1;
    const std::string& text = *read;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.size() != 1 || !doc.contains("UserData")) {
        std::cout << file << ": not one whole record (" << text.size() << " bytes)\n";
        return 1;
    }
    const nlohmann::json& r = doc["UserData"];
    if (!r.is_object() || !r.contains("levelNo") || !r["levelNo"].is_number_integer() || !r.contains("fill") ||
        r["fill"] != Fill(r["levelNo"].get<long>())) {
        std::cout << file << ": the record does not hold together\n";
        return 1;
    }
    const long n = r["levelNo"].get<long>();
    if (n < atLeast) {
        std::cout << file << ": record " << n << " is older than the last one seen, " << atLeast << '\n';
        return 1;
    }
    std::cout << n << '\n';
    return 0;
}

// The game's record as the game writes it: {"UserData": {"levelNo": N, "sound": .., "haptics": ..}}.
int Level(const std::string& folder) {
    const std::string file = folder + "/save.json";
    const std::optional<std::string> text = ReadSave(file);
    if (!text) return 1;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json* r = doc.is_object() && doc.contains("UserData") ? &doc["UserData"] : nullptr;
    if (!r || !r->is_object() || !r->contains("levelNo") || !(*r)["levelNo"].is_number_integer() ||
        !r->contains("sound") || !r->contains("haptics")) {
        std::cout << file << ": not the game's whole record (" << text->size() << " bytes)\n";
        return 1;
    }
    std::cout << (*r)["levelNo"].get<long>() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return Churn(argv[1]);
    if (argc == 4 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2], std::atol(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--level") == 0) return Level(argv[2]);
    std::cerr << "usage: save_churn SAVE_DIR | save_churn --check SAVE_DIR N | save_churn --level SAVE_DIR\n";
    return 2;
}
