/*
 * Fills the registry with the engine's and the game's reflected types in a fixed order, handing it
 * to one registration function per module. A process-wide flag lets the first call do the work and
 * turns later calls into no-ops, whichever registry they pass.
 */
#include "game/register_game_types.h"

#include "camera/register_camera_types.h"
#include "carrier/register_carrier_types.h"
#include "enemies/register_enemy_types.h"
#include "feel/register_feel_types.h"
#include "framework/register_framework_types.h"
#include "level_behaviours/register_level_behaviour_types.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/effects/RegisterEffectsTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/scene/Registry.h"
#include "platform/services/RegisterCameraRigTypes.h"
#include "platform/touch/RegisterTouchTypes.h"
#include "platform/ui/RegisterUiTypes.h"
#include "player/register_player_types.h"
#include "ui/register_screen_types.h"
#include "utils/register_utils_types.h"

void RegisterGameTypes(platform::Registry& registry) {
    // Authored events keep pointers into the registered types: register once per process.
    static bool registered = false;
    // The flag belongs to the process, not to the registry, so one registry has to serve the whole
    // run.
    if (registered) return;
    registered = true;
    // The engine's types first: game types inherit their fields.
    platform::RegisterTouchTypes(registry);
    platform::RegisterUiTypes(registry);
    platform::RegisterPhysicsTypes(registry);
    platform::RegisterAnimationTypes(registry);
    platform::RegisterEffectsTypes(registry);
    platform::RegisterAudioTypes(registry);
    platform::RegisterRenderTypes(registry);
    platform::RegisterCameraRigTypes(registry);
    // The game's own types start here. An engine module added later belongs above this line, so
    // that its fields are there to inherit.
    RegisterUtilsTypes(registry);
    RegisterFrameworkTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterCarrierTypes(registry);
    RegisterEnemyTypes(registry);
    RegisterCameraTypes(registry);
    RegisterLevelBehaviourTypes(registry);
    RegisterScreenTypes(registry);
    RegisterFeelTypes(registry);
}
