/*
 * Opens SaveStore objects on a temporary folder, saves values and then looks at three things: what
 * Load returns, what the file holds and what was logged. Loads see a saved value at once, while
 * the file is read only after Flush or after the store is destroyed, since that is when the write
 * must have happened. A restart is played by opening a second store on the same folder. Many tests
 * first put something in the way, such as damaged text, a folder or a link. The last part checks
 * how the default folder follows the environment.
 */
#include "platform/services/SaveStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::LogLevel;
using platform::SaveStore;

namespace {

struct Progress {
    int levelNo = 0;
};
// Generates the JSON conversions for Progress; reading a value that is no object or lacks levelNo
// throws, which Load has to turn into its own error.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, levelNo)

std::string ReadText(const fs::path& p) {
    // Binary mode keeps the bytes as they are, which the byte for byte comparisons need. A file
    // that can't be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary, so the text is flushed and the file closed by the end of the
// statement.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Lists names in this folder only, not below it; a set makes the comparison independent of
// directory order.
std::set<std::string> FilesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = bt_test::FreshTempFolder("bt_savestore_" + std::string(test->name()) + "_");
        fs::remove_all(root);
        fs::create_directories(root);
        // Only the root exists after SetUp. Tests that need the save folder beforehand create it,
        // the others leave that to Open.
        folder = root / "save";
        file = folder / "save.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Lines of `level` whose message contains every one of `parts`.
    int Lines(LogLevel level, std::initializer_list<std::string> parts) const {
        int n = 0;
        for (const auto& e : log.entries) {
            // With no parts the level alone decides, which is how the overload below counts all
            // lines of a level.
            bool all = e.level == level;
            for (const auto& p : parts) all = all && e.message.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }
    int Lines(LogLevel level) const { return Lines(level, {}); }

    fs::path root, folder, file;
    platform::LogCapture log;
};

TEST_F(SaveStoreTest, ValuesSurviveARestartInTheDocumentedFormat) {
    {
        // No Flush in this block: destroying the store at its end must be enough to get all saves
        // into the file.
        SaveStore store;
        store.Open(folder);  // created on the way
        store.Save("UserData", Progress{3});
        store.Save("Volume", 0.5);
        store.Save("UserData", Progress{4});  // overwrite keeps the other key
    }
    // Both sides are compared as parsed JSON, so spacing and key order in the file don't matter.
    EXPECT_EQ(json::parse(ReadText(file)), (json{{"UserData", {{"levelNo", 4}}}, {"Volume", 0.5}}));

    SaveStore restarted;
    restarted.Open(folder);
    ASSERT_TRUE(restarted.HasKey("UserData"));
    EXPECT_EQ(restarted.Load<Progress>("UserData").levelNo, 4);
    EXPECT_EQ(restarted.LoadJson("Volume"), json(0.5));
    EXPECT_TRUE(restarted.IsPersistent());
    EXPECT_EQ(Lines(LogLevel::Warning) + Lines(LogLevel::Error), 0);
}

TEST_F(SaveStoreTest, FirstRunStartsEmptyAndWritesNothingUntilASave) {
    SaveStore store;
    store.Open(folder);
    EXPECT_FALSE(store.HasKey("UserData"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(FilesIn(folder).empty());
    // A missing save file is the normal first run, so not even an info line is expected.
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(SaveStoreTest, SaveReplacesTheFileAtomicallyLeavingNoTemporary) {
    fs::create_directories(folder);
    // The stale temporary has the very name the store writes to, so it must neither stop the save
    // nor remain afterwards.
    WriteText(folder / "save.json.tmp", "left over from a crash mid-write");
    SaveStore store;
    store.Open(folder);
    store.Save("UserData", Progress{1});
    store.Save("UserData", Progress{2});
    store.Flush();
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"save.json"});
    EXPECT_EQ(json::parse(ReadText(file))["UserData"]["levelNo"], 2);
}

TEST_F(SaveStoreTest, MissingKeyOrWrongShapeIsAClearCallerError) {
    SaveStore store;
    store.Open(folder);
    // A valid JSON string, so saving works and only reading it as a Progress can fail.
    store.Save("UserData", std::string("not a record"));
    // Returns the error's text, or a fixed text that contains none of the parts searched for
    // below. An exception of another type passes through and fails the test.
    auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no std::runtime_error";
    };
    EXPECT_NE(message([&] { store.Load<int>("Missing"); }).find("\"Missing\""), std::string::npos);
    EXPECT_NE(message([&] { store.LoadJson("Missing"); }).find("\"Missing\""), std::string::npos);
    EXPECT_NE(message([&] { store.Load<Progress>("UserData"); }).find("wrong shape"), std::string::npos);
}

// A record type whose reader refuses values with its own exception type, as game records do.
struct Checked {
    int n = 0;
};
// The JSON library finds this by argument-dependent lookup, so it has to stay in the same
// namespace as Checked.
void from_json(const json& j, Checked& c) {
    // The type is tested first, so get<int> is only reached for integers. The -4 saved below is an
    // integer but negative, so it ends in the throw.
    if (!j.is_number_integer() || j.get<int>() < 0) throw std::invalid_argument("n must be 0 or more");
    c.n = j.get<int>();
}

TEST_F(SaveStoreTest, AReaderThatRefusesTheValueIsTheSameWrongShapeError) {
    SaveStore store;
    store.Open(folder);
    store.Save("Checked", -4);
    try {
        store.Load<Checked>("Checked");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("wrong shape"), std::string::npos) << e.what();
        // The reader's own text has to survive the translation, so the log or caller can tell what
        // was refused.
        EXPECT_NE(std::string(e.what()).find("0 or more"), std::string::npos) << e.what();
    }
}

TEST_F(SaveStoreTest, TextThatIsNotUtf8IsRejectedAndTheStoreIsUnchanged) {
    SaveStore store;
    store.Open(folder);
    store.Save("Name", std::string("ok"));
    // The byte 0xff never occurs in UTF-8. Save must refuse the text in the call itself, before it
    // replaces "ok" in memory, because a later failure while writing would leave the store with a
    // value it can't store.
    EXPECT_THROW(store.Save("Name", std::string("\xff\xfe")), std::invalid_argument);
    EXPECT_EQ(store.Load<std::string>("Name"), "ok");
    store.Flush();
    EXPECT_EQ(json::parse(ReadText(file))["Name"], "ok");
}

struct DamagedCase {
    const char* name;
    std::string content;
    const char* reasonPart;  // what the warning must say went wrong
};
// googletest prints parameters through this. The name alone is printed because one case's content
// is over 100000 characters long.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SaveStoreDamagedTest : public SaveStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SaveStoreDamagedTest, IsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    fs::create_directories(folder);
    WriteText(file, GetParam().content);

    SaveStore store;
    store.Open(folder);

    EXPECT_FALSE(store.HasKey("UserData"));
    // The damaged file has to be gone from its own name, or the next start would meet it again.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(folder / "save.json.damaged"), GetParam().content) << "kept byte for byte";
    // One warning must carry all three facts: which file, what was wrong with it and where it
    // went.
    EXPECT_EQ(Lines(LogLevel::Warning, {file.string(), GetParam().reasonPart, "save.json.damaged"}), 1);
    EXPECT_EQ(Lines(LogLevel::Error), 0);

    // Moving a file aside is not a write failure, so the store must stay persistent and create a
    // new save.json.
    store.Save("UserData", Progress{0});  // and it goes on saving normally
    store.Flush();
    EXPECT_EQ(json::parse(ReadText(file))["UserData"]["levelNo"], 0);
    EXPECT_TRUE(store.IsPersistent());
}

// The texts range from no JSON at all to JSON that is well formed but unusable. 1e400 fits the
// grammar yet exceeds the largest double, about 1.8e308, so its warning gives the path to the
// value; in /Volume/0 the 0 is the array index. The case names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreDamagedTest,
    ::testing::Values(DamagedCase{"NotJson", "levelNo=3", "not valid JSON"},
                      DamagedCase{"CutShort", "{\"UserData\": {\"levelNo\": 3", "not valid JSON"},
                      DamagedCase{"Empty", "", "empty"},
                      DamagedCase{"OnlyWhitespace", " \n\t", "empty"},
                      DamagedCase{"TopLevelArray", "[{\"levelNo\": 3}]", "object at the top level, found array"},
                      DamagedCase{"TopLevelNumber", "3", "object at the top level, found number"},
                      DamagedCase{"NumberTooLarge", "{\"UserData\": {\"levelNo\": 1e400}}", "at /UserData/levelNo: a number out of range"},
                      DamagedCase{"NegativeNumberTooLarge", "{\"Volume\": [-9e999]}", "at /Volume/0: a number out of range"},
                      DamagedCase{"NestedTooDeep", "{\"Other\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
                                  "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, MovedAsideFilesAreNumberedAndNeverOverwritten) {
    fs::create_directories(folder);
    WriteText(folder / "save.json.damaged", "first");
    WriteText(folder / "save.json.damaged-2", "second");
    // Each round opens a new store on a new bad file. The plain name and -2 are taken, so "third"
    // goes to -3 and "fourth" to -4.
    for (const char* bad : {"third", "fourth"}) {
        WriteText(file, bad);
        SaveStore store;
        store.Open(folder);
    }
    EXPECT_EQ(ReadText(folder / "save.json.damaged"), "first");
    EXPECT_EQ(ReadText(folder / "save.json.damaged-2"), "second");
    EXPECT_EQ(ReadText(folder / "save.json.damaged-3"), "third");
    EXPECT_EQ(ReadText(folder / "save.json.damaged-4"), "fourth");
    EXPECT_EQ(Lines(LogLevel::Warning, {"save.json.damaged-4"}), 1);
}

TEST_F(SaveStoreTest, FolderThatCannotBeCreatedIsReportedOnceAndSavesStayInMemory) {
    WriteText(root / "a_file", "");  // a regular file as parent: no folder can be made, even as root
    const fs::path impossible = root / "a_file" / "save";

    SaveStore store;
    store.Open(impossible);
    store.Save("UserData", Progress{5});
    store.Save("UserData", Progress{6});
    store.Flush();

    // The latest value comes from memory, as no file could be written.
    EXPECT_EQ(store.Load<Progress>("UserData").levelNo, 6);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(Lines(LogLevel::Error, {impossible.string()}), 1);
    // Together with the line above: the one error names the folder, and neither the two saves nor
    // the Flush added another.
    EXPECT_EQ(Lines(LogLevel::Error), 1);
}

// The hook tells when the file holds the save (the browser build copies it to lasting storage
// then): after each write that reached the file, with the new content there, and never for a
// save that stayed in memory.
TEST_F(SaveStoreTest, TheWrittenHookRunsOncePerSaveThatReachedTheFile) {
    SaveStore store;
    std::vector<std::string> seen;  // the file's content at each call
    // Reads the file inside the callback, which shows that the new content is already in place
    // when the hook runs and not just afterwards.
    store.SetOnWritten([&] { seen.push_back(ReadText(file)); });
    store.Open(folder);
    store.Save("UserData", Progress{1});
    // The hook must have run by the time Flush returns, since seen is checked without any further
    // waiting.
    store.Flush();
    store.Save("UserData", Progress{2});
    store.Flush();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(json::parse(seen[0])["UserData"]["levelNo"], 1);
    EXPECT_EQ(json::parse(seen[1])["UserData"]["levelNo"], 2);

    // A folder with the temporary's name keeps the store from creating that file, even when the
    // tests run as root.
    fs::create_directories(folder / "save.json.tmp");  // the next write fails
    store.Save("UserData", Progress{3});
    store.Flush();
    // Still two calls: the third save stayed in memory, so reporting it as written would be false.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SaveStoreTest, FailedWriteKeepsTheGoodFileAndGoesOnInMemory) {
    {
        SaveStore store;
        store.Open(folder);
        store.Save("UserData", Progress{2});
    }
    // Taken after the first store is destroyed, so it is the finished file with level 2.
    const std::string good = ReadText(file);
    fs::create_directories(folder / "save.json.tmp");  // the temporary can't be created now

    SaveStore store;
    // Opening works, because save.json itself is readable; only the writes that follow fail.
    store.Open(folder);
    store.Save("UserData", Progress{3});
    store.Save("UserData", Progress{4});
    store.Flush();

    EXPECT_EQ(store.Load<Progress>("UserData").levelNo, 4);
    EXPECT_FALSE(store.IsPersistent());
    // The failure hits the temporary, so the last good save is left untouched.
    EXPECT_EQ(ReadText(file), good);
    EXPECT_EQ(Lines(LogLevel::Error, {"save.json.tmp"}), 1);
    EXPECT_EQ(Lines(LogLevel::Error), 1);

    fs::remove(folder / "save.json.tmp");
    SaveStore restarted;
    restarted.Open(folder);
    // Levels 3 and 4 never reached the file and nothing was saved since the folder was removed, so
    // a restart goes back to 2.
    EXPECT_EQ(restarted.Load<Progress>("UserData").levelNo, 2);
}

// A failed save (a full disk, a folder in the way) is tried again at the next save: once the
// obstacle is gone, the file catches up with everything saved in the meantime.
struct WriteObstacle {
    const char* name;
    // block runs before the store is opened and unblock between the failed saves and the next one;
    // each must undo exactly what the other did.
    std::function<void(const fs::path& root, const fs::path& folder)> block, unblock;
    // A friend defined here is found through the argument's type, so googletest prints the name
    // instead of the raw bytes of the struct.
    friend void PrintTo(const WriteObstacle& o, std::ostream* os) { *os << o.name; }
};

class SaveStoreRetryTest : public SaveStoreTest, public ::testing::WithParamInterface<WriteObstacle> {};

TEST_P(SaveStoreRetryTest, AFailedSaveIsTriedAgainAtTheNextSave) {
    const WriteObstacle& o = GetParam();
    fs::create_directories(folder);
    // The obstacle is in place before Open, so the store has to cope with it from the start and
    // not only at a later save.
    o.block(root, folder);
    SaveStore store;
    store.Open(folder);
    store.Save("UserData", Progress{3});
    store.Save("Other", 1);
    store.Flush();
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(Lines(LogLevel::Error), 1) << "reported once while it keeps failing";

    o.unblock(root, folder);
    // The retry hangs on this call: removing the obstacle alone triggers nothing that the test
    // waits for.
    store.Save("UserData", Progress{4});
    store.Flush();
    EXPECT_TRUE(store.IsPersistent());
    // "Other" was saved only while writing failed. Finding it here shows that the whole store is
    // written again, not just the key of the latest save.
    EXPECT_EQ(json::parse(ReadText(file)), (json{{"UserData", {{"levelNo", 4}}}, {"Other", 1}}));
    EXPECT_EQ(Lines(LogLevel::Error), 1);
    // The count of errors stays at one and a single info line marks the recovery, so the log shows
    // both ends of the outage.
    EXPECT_EQ(Lines(LogLevel::Info, {"saving", file.string()}), 1) << "says that saves reach the file again";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SaveStoreRetryTest,
    ::testing::Values(
        WriteObstacle{"temporary_blocked",
                      [](const fs::path&, const fs::path& f) { fs::create_directories(f / "save.json.tmp"); },
                      [](const fs::path&, const fs::path& f) { fs::remove(f / "save.json.tmp"); }},
        // The save folder itself is gone and a file stands where it was (even root can't write there).
        WriteObstacle{"folder_replaced_by_a_file",
                      [](const fs::path&, const fs::path& f) {
                          // Unblocking removes the file but does not bring the folder back, so the
                          // next save has to create the folder again before it can write.
                          fs::remove_all(f);
                          WriteText(f, "");
                      },
                      [](const fs::path&, const fs::path& f) { fs::remove(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A save.json that is a link (to a synced folder, say) is written through: the link stays, its
// target gets the new record, atomically, and the folder the link sits in gets no stray files.
struct LinkCase {
    const char* name;
    bool relative;        // the link names its target relative to the save folder
    bool targetExists;    // a dangling link makes its target at the first save
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class SaveStoreLinkTest : public SaveStoreTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SaveStoreLinkTest, ASymlinkedSaveFileIsWrittenThroughItsTarget) {
    const LinkCase& c = GetParam();
    const fs::path elsewhere = root / "synced";
    const fs::path target = elsewhere / "real.json";
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
    if (c.targetExists) WriteText(target, R"({"UserData":{"levelNo":1}})");
    // A relative link is resolved from the folder it sits in, not from the working directory:
    // save/../synced/real.json is synced/real.json under the root. A store that resolved it
    // otherwise would write somewhere else.
    fs::create_symlink(c.relative ? fs::path("../synced/real.json") : target, file);

    SaveStore store;
    store.Open(folder);
    // Open has to read through the link too; a dangling link counts as a first run and not as
    // damage.
    EXPECT_EQ(store.HasKey("UserData"), c.targetExists);
    store.Save("UserData", Progress{2});
    store.Flush();

    EXPECT_TRUE(fs::is_symlink(file)) << "the link is kept";
    EXPECT_EQ(json::parse(ReadText(target))["UserData"]["levelNo"], 2);
    // Neither folder may keep a temporary: not the one with the link, and not the one with the
    // target, where other programs might pick it up.
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"save.json"});
    EXPECT_EQ(FilesIn(elsewhere), std::set<std::string>{"real.json"});
    EXPECT_EQ(Lines(LogLevel::Error) + Lines(LogLevel::Warning), 0);

    // Opens through the link again, so reading back uses the same path as a real start.
    SaveStore restarted;
    restarted.Open(folder);
    EXPECT_EQ(restarted.Load<Progress>("UserData").levelNo, 2);
}

INSTANTIATE_TEST_SUITE_P(Links, SaveStoreLinkTest,
                         ::testing::Values(LinkCase{"absolute", false, true}, LinkCase{"relative", true, true},
                                           LinkCase{"dangling", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link that goes round in circles can't be written through: said so, and saves stay in memory.
TEST_F(SaveStoreTest, ASymlinkLoopIsReportedAndNothingIsReplaced) {
    fs::create_directories(folder);
    // save.json points to loop.json and that points back. Creating a link does not check its
    // target, so this works before the second link exists.
    fs::create_symlink("loop.json", file);
    fs::create_symlink("save.json", folder / "loop.json");
    SaveStore store;
    store.Open(folder);
    store.Save("UserData", Progress{2});
    store.Flush();
    EXPECT_EQ(store.Load<Progress>("UserData").levelNo, 2);
    // is_symlink looks at the link itself without following it, so it gives an answer even for a
    // loop.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(folder / "loop.json"));
    // At least one error, not exactly one: how often the loop is reported is left open here.
    EXPECT_GE(Lines(LogLevel::Error, {file.string()}), 1);
}

TEST_F(SaveStoreTest, SaveFileThatCannotBeReadIsLeftAloneAndSavesStayInMemory) {
    fs::create_directories(file);  // "save.json" is a folder: unreadable, but not ours to move
    SaveStore store;
    store.Open(folder);
    store.Save("UserData", Progress{1});

    EXPECT_EQ(store.Load<Progress>("UserData").levelNo, 1);
    // A folder under this name must not be moved aside as a damaged file would be; the store only
    // reports it and keeps the value in memory.
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(Lines(LogLevel::Error, {file.string()}), 1);
}

TEST_F(SaveStoreTest, QuarantineMovesTheFileAsideAndEmptiesTheStore) {
    SaveStore store;
    store.Open(folder);
    // -1 is valid JSON and loads as a Progress without complaint, so only the caller can know that
    // it makes no sense. Quarantine exists for that case.
    store.Save("UserData", Progress{-1});
    // The file has to be on disk before Quarantine can move it.
    store.Flush();
    const std::string rejected = ReadText(file);

    // True means a file was moved; the test after this one gets false because none exists.
    EXPECT_TRUE(store.Quarantine("negative level number"));

    EXPECT_FALSE(store.HasKey("UserData"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(folder / "save.json.damaged"), rejected);
    EXPECT_EQ(Lines(LogLevel::Warning, {file.string(), "negative level number", "save.json.damaged"}), 1);

    // The store is not closed by the quarantine: it starts again from empty and writes a new file.
    store.Save("UserData", Progress{0});
    store.Flush();
    SaveStore restarted;
    restarted.Open(folder);
    EXPECT_EQ(restarted.Load<Progress>("UserData").levelNo, 0);
}

TEST_F(SaveStoreTest, QuarantineWithNoFileStillEmptiesAndWarns) {
    SaveStore store;
    store.Open(folder);
    EXPECT_FALSE(store.Quarantine("bad shape"));
    // The reason is logged even when no file could be moved, so the rejection does not pass
    // silently.
    EXPECT_EQ(Lines(LogLevel::Warning, {"bad shape"}), 1);
    EXPECT_TRUE(FilesIn(folder).empty());
}

// --- where the save folder lives ---

class SaveStoreDefaultFolderTest : public ::testing::Test {
protected:
    // Only variables that are set get an entry, so TearDown can tell an unset variable from an
    // empty one and restore each as it was. The environment is shared by the whole process, and
    // later tests would otherwise see the changed values.
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* v = std::getenv(name)) saved[name] = v;
    }
    void TearDown() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) Set(name, saved.count(name) ? std::optional(saved[name]) : std::nullopt);
    }
    // nullopt removes the variable, while an empty string sets it to empty. The table below needs
    // both, as they are different cases for the code that reads them.
    static void Set(const char* name, std::optional<std::string> value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::map<std::string, std::string> saved;
};

TEST_F(SaveStoreDefaultFolderTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/balloon_toss"},
        {std::nullopt, "/home/player/.local/share/balloon_toss"},
        {"", "/home/player/.local/share/balloon_toss"},
        {"relative/dir", "/home/player/.local/share/balloon_toss"},  // XDG says: ignore it
    };
    // Set to a fixed value first, so the fallback results don't depend on who runs the tests.
    Set("HOME", "/home/player");
    for (const auto& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SaveStore::DefaultFolder(), c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
    }
}

}  // namespace
