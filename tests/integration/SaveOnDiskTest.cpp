// The moments after which a game may be stopped for good without another word: going to the
// background (or losing the window), the pause button, the end of the run and a run torn down
// without its end (an embedder or a test starting over). Saves are written
// on a writer thread; at each of these moments the newest save must already be on the disk.
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "PlayRun.h"
#include "framework/UserData.h"
#include "platform/app/AppEvents.h"

using testing_support::Ground;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

struct Moment {
    const char* name;
    bool inPlay;  // reached in play (else on the menu, where the pause menu stays out of it)
    std::function<void(std::unique_ptr<platform::Application>&)> happen;
    friend void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }
};

class SaveOnDisk : public PlayRun, public ::testing::WithParamInterface<Moment> {
protected:
    void TearDown() override {
        platform::Time::setPaused(false);
        PlayRun::TearDown();
    }
    // save.json as it is on the disk now, without waiting for the writer.
    json FileNow() const {
        std::ifstream in(std::filesystem::path(options.saveDir) / "save.json", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return json::parse(text, nullptr, false);
    }
};

TEST_P(SaveOnDisk, TheNewestSaveIsOnTheDiskOnceTheMomentIsHandled) {
    const Moment& m = GetParam();
    UseLevel(json::array({Ground(200)}));
    if (m.inPlay) {
        BootAndPlay();
    } else {
        ASSERT_TRUE(Boot());
        RunUntil(0.2);
    }
    platform::SaveStore& store = platform::SaveStore::Main();
    store.Flush();
    ASSERT_EQ(FileNow()["UserData"]["levelNo"], 0);
    store.Save(Mirel::kUserDataKey, Mirel::UserData{7});  // handed to the writer thread

    m.happen(app);

    EXPECT_EQ(FileNow()["UserData"]["levelNo"], 7);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SaveOnDisk,
    ::testing::Values(Moment{"focus_lost_on_the_menu", false, [](auto&) { platform::AppEvents::OnFocusLost.Raise(); }},
                      Moment{"pause_button", true, [](auto&) { ASSERT_TRUE(platform::Application::ClickButton("PauseButton")); }},
                      Moment{"end_of_the_run", false, [](auto& app) { app->Stop(); }},
                      Moment{"torn_down_without_its_end", false, [](auto& app) { app.reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
