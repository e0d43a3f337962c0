#pragma once
// A zone along the level that holds the player while its enemies fight: the first time the
// player walks into its trigger volume the player stops and aims at the first surviving enemy,
// and every enemy starts throwing back; when the last enemy dies the player walks on.
#include <vector>

#include "platform/scene/TimedRoutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/HandlerList.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class Collider;
}

namespace Code {

class Enemy;

class EnemyBase : public platform::Component {
public:
    std::vector<platform::Ref<Enemy>> enemies;  // the living enemies, in hierarchy order
    platform::HandlerList<> baseCleared;         // raised once the last enemy has died

    // The first living enemy: the one the player's throws aim at. nullptr once none is left.
    Enemy* GetEnemy() const;

    void Awake() override;
    // Room for the attack routines, and the scene's for the balls thrown and knocked off.
    void WarmPools(platform::Scene& scene) override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Attack routines running for this base's enemies (they end with the base).
    std::size_t RunningRoutines() const { return routines.Count(); }

    static void Reflect(platform::TypeBuilder<EnemyBase>& t);

private:
    void EnemyDead(Enemy& enemy);

    platform::TimedRoutines routines;
};

}  // namespace Code
