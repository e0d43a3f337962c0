#include "enemies/EnemyBase.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "enemies/RequiredInstance.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerController.h"

namespace Code {

void EnemyBase::Awake() {
    enemies.clear();
    for (Enemy* enemy : gameObject().GetComponentsInChildren<Enemy>()) {
        enemies.emplace_back(enemy);
        enemy->onDead.Subscribe(this, &EnemyBase::EnemyDead);
    }
}

namespace {
// The attack routines made at load, unstarted, by every base of the level, and dropped together
// at the first frame of play: their frames then wait in the block pool for the real ones, as
// many as all the bases can have going at once (a base's routines may outlive its fight).
std::vector<platform::TimedRoutine>& Rehearsed() {
    static std::vector<platform::TimedRoutine> rehearsed;
    return rehearsed;
}
}  // namespace

void EnemyBase::WarmPools(platform::Scene& scene) {
    routines.Reserve(enemies.size());
    for (const platform::Ref<Enemy>& enemy : enemies)
        if (enemy) Rehearsed().push_back(enemy->AttackIE(0));
    scene.ReserveDestroys();
}

Enemy* EnemyBase::GetEnemy() const {
    for (const platform::Ref<Enemy>& enemy : enemies)
        if (enemy) return enemy.get();
    return nullptr;
}

void EnemyBase::Update() {
    if (!Rehearsed().empty()) Rehearsed().clear();  // the list keeps its room for the next load
    routines.Resume();
}

// Timed routines end when their owner's object goes inactive.
void EnemyBase::OnDisable() { routines.StopAll(); }

void EnemyBase::OnTriggerEnter(platform::Collider& other) {
    PlayerController* player = other.gameObject().GetComponent<PlayerController>();
    if (!player) return;
    if (enemies.empty()) {
        // Nothing left to fight: let the player through and stay armed.
        RequiredInstance<PlayerController>("PlayerController").ExitEnemyBase();
        return;
    }
    player->EnterEnemyBase(this);
    // The first enemy attacks 1 s after entry, the second 2 s after, and so on.
    float delay = 1;
    for (const platform::Ref<Enemy>& enemy : enemies) {
        if (enemy) routines.Start(enemy->AttackIE(delay));
        delay += 1;
    }
    // The base holds the player once only.
    if (auto* zone = GetComponent<platform::Collider>()) zone->setEnabled(false);
}

void EnemyBase::EnemyDead(Enemy& enemy) {
    auto it = std::find(enemies.begin(), enemies.end(), platform::Ref<Enemy>(&enemy));
    if (it != enemies.end()) enemies.erase(it);
    if (!enemies.empty()) return;
    RequiredInstance<PlayerController>("PlayerController").ExitEnemyBase();
    baseCleared.Raise();
}

void EnemyBase::Reflect(platform::TypeBuilder<EnemyBase>& t) {}

}  // namespace Code
