#pragma once
// Bases of the game's scene components. Data() gives the shared GameConfig; DataBehaviour<T> also
// gives the one live component of type T as Instance(). Both cache behind the engine's liveness
// test, so the first access after a scene reload finds the new scene's objects.
//
//   class GameBooter : public Mirel::DataBehaviour<> { ... };          // Data() only
//   class Transporter : public Mirel::DataBehaviour<Transporter> { ... };  // Data() and Instance()
#include "framework/GameConfig.h"
#include "framework/MirelConsts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"

namespace Mirel {

// Loads the GameConfig under MirelConsts::currentGameDataName into `cache` unless it is still
// live; empty when no such resource exists (the next call tries again). Bad content throws.
platform::Ref<SOCodes::GameConfig> CachedGameData(platform::Ref<SOCodes::GameConfig>& cache);
// Loads it into `cache` whether or not it is live (for authoring tools).
void LoadGameData(platform::Ref<SOCodes::GameConfig>& cache);

// With T: a component of which one lives in the scene and others look it up.
template <class T = void>
class DataBehaviour : public platform::Component {
public:
    // The shared configuration asset (empty when the resource is missing; using it then throws).
    platform::Ref<SOCodes::GameConfig> Data() { return CachedGameData(gameData); }
    void InspectorInit() { LoadGameData(gameData); }
    // The live T: the cached one, else the first active T of the active scene (cached), else
    // nullptr (the next call searches again).
    static T* Instance() {
        if (instance) return instance.get();
        platform::Scene* scene = platform::Scene::Active();
        instance = scene ? scene->FindFirstObjectOfType<T>() : nullptr;
        return instance.get();
    }

    static void Reflect(platform::TypeBuilder<DataBehaviour>&) {}

private:
    static inline platform::Ref<T> instance;
    platform::Ref<SOCodes::GameConfig> gameData;
};

// Without T: the plain base of most components.
template <>
class DataBehaviour<void> : public platform::Component {
public:
    // The shared configuration asset (empty when the resource is missing; using it then throws).
    platform::Ref<SOCodes::GameConfig> Data() { return CachedGameData(gameData); }
    void InspectorInit() { LoadGameData(gameData); }

    static void Reflect(platform::TypeBuilder<DataBehaviour>&) {}

private:
    platform::Ref<SOCodes::GameConfig> gameData;
};

}  // namespace Mirel
