#include "game/GameSession.h"

#include "game/ContentChecks.h"

#include <cstdio>

#include "carrier/Transporter.h"
#include "framework/GameBooter.h"
#include "framework/UserData.h"
#include "game/register_game_types.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/SaveStore.h"
#include "player/ThrowTrace.h"

namespace game {
namespace {
// The end screen opens one second after the end; a person reads it for a moment, then chooses.
constexpr double kChoiceDelay = 1.6;
}  // namespace

platform::GameHooks GameSession::Hooks() {
    Code::ThrowTrace::ResetCount();  // the trace numbers this run's throws from 1
    platform::GameHooks h;
    h.registerTypes = &RegisterGameTypes;
    h.checkContent = &CheckGameContent;
    h.beforeBoot = [](const platform::Options& o) {
        // The record is checked before anything reads it, even in a run that plays no frame.
        Mirel::UserData record = Mirel::GameBooter::LoadRecord();
        if (!o.level) return;
        // Only the level changes: the player's switches stay as saved.
        record.levelNo = *o.level;
        platform::SaveStore::Main().Save(Mirel::kUserDataKey, record);
    };
    h.beforeFrame = [this] { BeforeFrame(); };
    h.finished = [this] { return Finished(); };
    h.summary = [this] { return Summary(); };
    h.shortfall = [this] { return Shortfall(); };
    // Only the finished reports: a level's start builds none for the session.
    platform::Analytics::AddListener(
        [this](const nlohmann::json& r) {
            ++finished_;
            attemptOpen_ = false;
            lastOutcome_ = r.value("won", false);
            lastBalls_ = CarriedNow();
            if (chain_) chooseAt_ = platform::Time::timeAsDouble() + kChoiceDelay;
        },
        [](std::string_view report) { return report == "finished"; });
    return h;
}

void GameSession::BeforeFrame() {
    if (autoplay_) bot_.BeforeFrame();
    if (!chooseAt_ || platform::Time::timeAsDouble() < *chooseAt_) return;
    chooseAt_.reset();
    // Next after a win, retry after a loss, as a player chasing progress would.
    const char* button = lastOutcome_.value_or(false) ? "NextLevelButton" : "RetryButton";
    if (!platform::Application::ClickButton(button)) {
        chooseAt_ = platform::Time::timeAsDouble();  // the end screen is not up yet: try again next frame
        return;
    }
    attemptOpen_ = true;
    attemptBegan_ = platform::Time::unscaledTime();
    if (finished_ >= attempts_) {
        choiceMade_ = true;
        choiceFrame_ = platform::Time::frameCount();
    }
}

bool GameSession::Finished() {
    // Stop once the choice after the last attempt has reloaded the scene (a frame later).
    if (choiceMade_ && platform::Time::frameCount() > choiceFrame_ + 1) return true;
    if (!stuck_.empty()) return true;
    const double took = platform::Time::unscaledTime() - attemptBegan_;
    if (took < kAttemptLimit) return false;
    const int n = finished_ + (attemptOpen_ ? 1 : 0);
    char line[200];
    std::snprintf(line, sizeof line, "attempt %d of %d %s within %g s; stopped after %d finished attempt%s", n, attempts_,
                  attemptOpen_ ? "did not end" : "ended but nothing chose next or retry", kAttemptLimit, finished_,
                  finished_ == 1 ? "" : "s");
    stuck_ = line;
    return true;
}

std::string GameSession::Shortfall() const { return stuck_; }

nlohmann::json GameSession::Summary() const {
    nlohmann::json s;
    // The last attempt is the one the run stopped in: when it had not ended, its outcome is none,
    // whatever the attempt before it did. After the last attempt's choice the scene has reloaded
    // into an attempt that was never played: report how the last played one ended.
    const bool lastEnded = choiceMade_ || !attemptOpen_;
    s["outcome"] = !lastEnded || !lastOutcome_ ? "none" : (*lastOutcome_ ? "win" : "fail");
    auto& store = platform::SaveStore::Main();
    s["levelNo"] = store.HasKey("UserData") ? store.Load<Mirel::UserData>("UserData").levelNo : 0;
    s["balls"] = choiceMade_ ? lastBalls_ : CarriedNow();
    s["attempts"] = finished_;
    return s;
}

int GameSession::CarriedNow() {
    Code::Transporter* carrier = Code::Transporter::Instance();
    return carrier ? static_cast<int>(carrier->currenBalls.size()) : 0;
}

}  // namespace game
