#include "game/GameSession.h"

#include "game/ContentChecks.h"

#include "carrier/Transporter.h"
#include "framework/GameBooter.h"
#include "framework/UserData.h"
#include "game/register_game_types.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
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
    platform::Trace::AddListener([this](const nlohmann::json& r) {
        if (r.value("kind", "") != "analytics" || r.value("report", "") != "finished") return;
        ++finished_;
        lastOutcome_ = r.value("won", false);
        lastBalls_ = CarriedNow();
        if (chain_) chooseAt_ = platform::Time::timeAsDouble() + kChoiceDelay;
    });
    return h;
}

void GameSession::BeforeFrame() {
    if (autoplay_) bot_.BeforeFrame();
    if (!chooseAt_ || platform::Time::timeAsDouble() < *chooseAt_) return;
    chooseAt_.reset();
    // Next after a win, retry after a loss, as a player chasing progress would.
    const char* button = lastOutcome_.value_or(false) ? "NextLevelButton" : "RetryButton";
    platform::Application::ClickButton(button);
    if (finished_ >= attempts_) {
        choiceMade_ = true;
        choiceFrame_ = platform::Time::frameCount();
    }
}

bool GameSession::Finished() const {
    // Stop once the choice after the last attempt has reloaded the scene (a frame later).
    return choiceMade_ && platform::Time::frameCount() > choiceFrame_ + 1;
}

nlohmann::json GameSession::Summary() const {
    nlohmann::json s;
    s["outcome"] = !lastOutcome_ ? "none" : (*lastOutcome_ ? "win" : "fail");
    auto& store = platform::SaveStore::Main();
    s["levelNo"] = store.HasKey("UserData") ? store.Load<Mirel::UserData>("UserData").levelNo : 0;
    // After the last attempt's choice the scene has reloaded: report how that attempt ended.
    s["balls"] = choiceMade_ ? lastBalls_ : CarriedNow();
    return s;
}

int GameSession::CarriedNow() {
    Code::Transporter* carrier = Code::Transporter::Instance();
    return carrier ? static_cast<int>(carrier->currenBalls.size()) : 0;
}

}  // namespace game
