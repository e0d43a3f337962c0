#include "platform/services/SaveWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Threads.h"

using platform::SaveJob;
using platform::SaveWriter;
using Texts = std::vector<std::string>;

namespace {

// A disk that records what reached it, can hold the writer at the start of a write (as a slow
// fsync would) and fails the texts it is told to.
class FakeDisk {
public:
    std::string Write(const SaveJob& job) {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        if (job.text == throwOn) throw std::runtime_error("no space left");
        if (failing.count(job.text)) return "cannot write: disk full";
        written_.push_back(job.text);
        return {};
    }
    SaveWriter::WriteFn Fn() {
        return [this](const SaveJob& job) { return Write(job); };
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits until `n` writes have begun (the last may be held at the gate).
    void WaitForStarts(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= n; });
    }
    Texts Written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

    std::set<std::string> failing;
    std::string throwOn;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int started_ = 0;
    Texts written_;
};

SaveJob Job(const std::string& text) { return {"save", text}; }

// Lets the held write go on a little later, from another thread, while this one waits.
std::thread ReleaseSoon(FakeDisk& disk) {
    return std::thread([&disk] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        disk.Release();
    });
}

class SaveWriterThreaded : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";
    }
    FakeDisk disk;
};

TEST_F(SaveWriterThreaded, SavesWaitingBehindAWriteCoalesceToTheNewest) {
    SaveWriter writer(disk.Fn(), true);
    disk.Hold();
    writer.Submit(Job("1"));
    disk.WaitForStarts(1);  // "1" is being written: the next ones wait
    for (const char* t : {"2", "3", "4"}) writer.Submit(Job(t));
    disk.Release();
    writer.Flush();
    EXPECT_EQ(disk.Written(), (Texts{"1", "4"}));
    EXPECT_EQ(writer.TakeOutcomes(), (Texts{"", ""})) << "one outcome per write that ran";
    EXPECT_TRUE(writer.TakeOutcomes().empty());
}

TEST_F(SaveWriterThreaded, FlushReturnsOnlyOnceTheLastSaveIsWritten) {
    SaveWriter writer(disk.Fn(), true);
    disk.Hold();
    writer.Submit(Job("1"));
    disk.WaitForStarts(1);
    writer.Submit(Job("2"));  // waiting behind the held one
    std::thread releaser = ReleaseSoon(disk);
    writer.Flush();
    EXPECT_EQ(disk.Written(), (Texts{"1", "2"}));
    EXPECT_FALSE(writer.Busy());
    releaser.join();
}

TEST_F(SaveWriterThreaded, ShuttingDownWritesTheSaveStillWaiting) {
    std::thread releaser;
    {
        SaveWriter writer(disk.Fn(), true);
        disk.Hold();
        writer.Submit(Job("1"));
        disk.WaitForStarts(1);
        writer.Submit(Job("2"));
        releaser = ReleaseSoon(disk);
    }  // the writer goes while "2" still waits
    releaser.join();
    EXPECT_EQ(disk.Written(), (Texts{"1", "2"}));
}

// A failed write is reported, and the next save is written as if nothing had happened: with a
// writer thread and without (the browser build), failing by its answer or by an exception.
struct FailureCase {
    const char* name;
    bool threaded;
    bool throws;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class SaveWriterFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveWriterFailure, IsReportedAndTheNextSaveIsWrittenAgain) {
    const FailureCase& c = GetParam();
    if (c.threaded && !platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";
    FakeDisk disk;
    if (c.throws) disk.throwOn = "1";
    else disk.failing.insert("1");
    SaveWriter writer(disk.Fn(), c.threaded);
    writer.Submit(Job("1"));
    writer.Flush();
    const Texts first = writer.TakeOutcomes();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find(c.throws ? "no space left" : "disk full"), std::string::npos) << first[0];
    writer.Submit(Job("2"));
    writer.Flush();
    EXPECT_EQ(writer.TakeOutcomes(), (Texts{""}));
    EXPECT_EQ(disk.Written(), (Texts{"2"}));
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveWriterFailure,
                         ::testing::Values(FailureCase{"thread_answer", true, false}, FailureCase{"thread_exception", true, true},
                                           FailureCase{"inline_answer", false, false},
                                           FailureCase{"inline_exception", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without threads every save is on the disk when Submit returns, and none is ever skipped.
TEST(SaveWriterInline, WritesEachSaveInsideSubmit) {
    FakeDisk disk;
    SaveWriter writer(disk.Fn(), false);
    writer.Submit(Job("1"));
    EXPECT_EQ(disk.Written(), (Texts{"1"}));
    writer.Submit(Job("2"));
    EXPECT_EQ(disk.Written(), (Texts{"1", "2"}));
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(writer.TakeOutcomes(), (Texts{"", ""}));
}

}  // namespace
