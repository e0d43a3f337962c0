#include "framework/register_framework_types.h"

#include "framework/GameBooter.h"
#include "framework/GameConfig.h"
#include "framework/GameController.h"
#include "framework/InputHandler.h"
#include "framework/Level.h"
#include "framework/LevelConfig.h"
#include "framework/LevelLoader.h"
#include "framework/LevelsData.h"
#include "framework/MirelEventsHandler.h"
#include "framework/MirelEventsTrigger.h"
#include "framework/UserInput.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Registry.h"

// Config, UserData and LayerMask are plain records read inside GameConfig and need no entry.
void RegisterFrameworkTypes(platform::Registry& registry) {
    registry.AddAsset<Mirel::SOCodes::GameConfig>("GameConfig");
    registry.AddAsset<Mirel::SOCodes::LevelsData>("LevelsData");
    registry.AddAsset<Mirel::SOCodes::UserInput>("UserInput");
    registry.AddAsset<Mirel::SOCodes::LevelConfig>("LevelConfig");
    registry.AddComponent<Mirel::GameBooter>("GameBooter");
    registry.AddComponent<Code::Base::LevelLoader>("LevelLoader");
    registry.AddComponent<Code::Base::Level>("Level");
    registry.AddComponent<Mirel::GameController>("GameController");
    registry.AddComponent<Mirel::InputHandler>("InputHandler");
    registry.AddComponent<Code::Utils::MirelEventsHandler>("MirelEventsHandler");
    // Static operations for authored content: {"target": {"static": "MirelEventsTrigger"}, ...}.
    // An authored call hands no collision over; StartGame does not read it anyway.
    registry.AddStatics("MirelEventsTrigger")
        .Method("StartGame", +[] { Code::MirelEventsTrigger::StartGame(platform::Collision{}); })
        .Method("EndGame", &Code::MirelEventsTrigger::EndGame);
}
