// Whatever save.json holds: the store opens it (or moves it aside), the game reads its record,
// and the next save writes the file again. Nothing may throw out of that.
#include <cstdint>

#include "FuzzSupport.h"
#include "framework/GameBooter.h"
#include "platform/core/Log.h"
#include "platform/services/SaveStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetSink([](const platform::LogEntry&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzzing::Scratch() / "save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fuzzing::WriteFile(folder / "save.json", data, size);
    platform::SaveStore& store = platform::SaveStore::Main();
    store.Open(folder);
    Mirel::UserData record = Mirel::GameBooter::LoadRecord();
    store.Save(Mirel::kUserDataKey, Mirel::UserData{record.levelNo < INT32_MAX ? record.levelNo + 1 : record.levelNo});
    store.Flush();  // on the disk before the next input replaces the folder
    return 0;
}
