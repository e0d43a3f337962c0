#include "framework/LevelLoader.h"

#include "framework/MirelEvents.h"
#include "platform/app/Trace.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace Code::Base {

int LevelLoader::TemplateIndex(int levelNo, int count, int loopLevel) {
    if (count <= 0 || loopLevel < 0 || loopLevel >= count || levelNo < 0) return -1;
    if (levelNo > count - 1) levelNo = loopLevel + (levelNo - 1) % (count - loopLevel);
    return levelNo;
}

void LevelLoader::OnEnable() { Mirel::MirelEvents::OnBootGame.Subscribe(this, &LevelLoader::MirelEventsOnOnBootGame); }
void LevelLoader::OnDisable() { Mirel::MirelEvents::OnBootGame.Unsubscribe(this, &LevelLoader::MirelEventsOnOnBootGame); }

void LevelLoader::MirelEventsOnOnBootGame(const Mirel::UserData&) { LoadLevel(Data()->currentUserData.levelNo); }

void LevelLoader::LoadLevel(int levelNo) {
    int index = Data()->autoLevelLoad ? CreateLevel(levelNo) : -1;
    Mirel::MirelEvents::BootGameCompleted(Mirel::DataContainer());
    // Reported once the level is in place and has heard boot completed.
    if (index >= 0) platform::Trace::Level(levelNo, index, Data()->levelsData->levels[index]);
}

int LevelLoader::CreateLevel(int levelNo) {
    if (!Data()->levelsData) {
        platform::Log::Error("GameData \"" + Data()->name + "\" has no levelsData; no level created", this);
        return -1;
    }
    const Mirel::SOCodes::LevelsData& levelsData = *Data()->levelsData;
    // A list the loop rule can't use is bad content: the content check reports it, play goes on
    // without a level rather than reading past the list.
    if (std::string problem = levelsData.Problem(); !problem.empty()) {
        platform::Log::Error(problem + "; no level created", this);
        return -1;
    }
    int index = TemplateIndex(levelNo, static_cast<int>(levelsData.levels.size()), levelsData.loopLevel);
    if (index < 0) {
        platform::Log::Error("no level for level number " + std::to_string(levelNo) + " in LevelsData \"" +
                                 levelsData.name + "\"; no level created",
                             this);
        return -1;
    }
    const std::string& name = levelsData.levels[index];
    std::string path = "LevelPrefabs/" + name;
    if (!platform::Resources::Exists(path)) {
        platform::Log::Error("LevelsData \"" + levelsData.name + "\" names level \"" + name + "\" (index " +
                                 std::to_string(index) + "), but there is no template " + path + "; no level created",
                             this);
        return -1;
    }
    // A template that exists but can't be read is a content error and goes up.
    platform::SceneObject* level = platform::Resources::LoadPrefab(path).Instantiate();
    // Each of the level's pieces dozes off while it is far from play.
    if (level) level->scene().AddDormantUnits(*level);
    Data()->SetLevelGo(level);
    return index;
}

void LevelLoader::Reflect(platform::TypeBuilder<LevelLoader>& t) {
    t.Base<Mirel::DataBehaviour<>>().Method("LoadLevel", &LevelLoader::LoadLevel);
}

}  // namespace Code::Base
