/*
 * Binds component classes to the strings that stand for them in data files. Each string equals its
 * class name without the namespace, and changing one here would leave data that uses the old
 * string without a match.
 */
#include "enemies/register_enemy_types.h"

#include "enemies/BombBehaviour.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBall.h"
#include "enemies/EnemyBase.h"
#include "enemies/Obstacle.h"
#include "enemies/ParticleManager.h"
#include "platform/scene/Registry.h"

// Particle is a plain record read inside ParticleManager; Bomb has only static operations.
void RegisterEnemyTypes(platform::Registry& registry) {
    registry.AddComponent<Code::Enemy>("Enemy");
    registry.AddComponent<Code::EnemyBase>("EnemyBase");
    registry.AddComponent<Code::EnemyBall>("EnemyBall");
    registry.AddComponent<Code::Obstacle>("Obstacle");
    registry.AddComponent<Code::BombBehaviour>("BombBehaviour");
    registry.AddComponent<Code::ParticleManager>("ParticleManager");
}
