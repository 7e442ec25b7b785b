/*
 * Builds a JSON picture of the running stage by reading the manager and the objects it points to.
 * One pass over the living balls, one over the placed blocks and one over the pool manager's
 * children fill separate arrays, which are joined at the end with the player, the pool counts and
 * the overall state. A missing player or result shows as null, and without a pool manager the drop
 * and block arrays stay empty.
 */
#include "minigame/mini_game_snapshot.h"

#include "core/level_result.h"
#include "engine/scene/engine.h"
#include "minigame/animation_handle.h"
#include "minigame/ball_obstacle.h"
#include "minigame/block_obstacle.h"
#include "minigame/falling_drop.h"
#include "minigame/health.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"
#include "minigame/player_shooter.h"

nlohmann::json MiniGameSnapshot() {
  const MiniGameManager* manager = MiniGameManager::instance;
  // The null pointer becomes a JSON null, which tells "no stage" from a stage whose lists are
  // empty.
  if (!manager) return nullptr;
  // Made as an explicit array so that a stage with no balls gives [] and not null.
  nlohmann::json balls = nlohmann::json::array();
  for (const BallObstacle* ball : manager->listLivingObjstacle) {
    const sluice::Vec3 p = ball->transform().position();
    balls.push_back({{"size", ToString(ball->sizeLevel)},
                     {"kind", ToString(ball->kind)},
                     {"shield", ball->shieldLeft()},
                     {"health", ball->health ? ball->health->currentHealth : 0},
                     {"x", p.x},
                     {"y", p.y}});
  }
  // Stays null when the player reference does not resolve.
  nlohmann::json player = nullptr;
  if (const PlayerShooter* shooter = manager->player.Get()) {
    const AnimationHandle* handle = shooter->animHandle.Get();
    player = {{"x", shooter->transform().position().x},
              {"health", shooter->health ? shooter->health->currentHealth : 0},
              {"anim", handle ? ToString(handle->state) : "IDLE"},
              {"powerUp", shooter->powerUp() == POWER_UP::NONE ? nlohmann::json(nullptr) : nlohmann::json(ToString(shooter->powerUp()))},
              {"shield", shooter->health ? shooter->health->shieldHits : 0}};
  }
  nlohmann::json powerUps = nlohmann::json::array();
  nlohmann::json bombs = nlohmann::json::array();
  nlohmann::json obstacles = nlohmann::json::array();
  if (const ObjectPoolManager* p = manager->objectPoolManager) {
    for (const BlockObstacle* block : p->obstacles) {
      const sluice::Vec3 at = block->transform().position();
      obstacles.push_back({{"x", at.x}, {"y", at.y}, {"width", block->data.width}, {"height", block->data.height}});
    }
  }
  // Drops in the air or on the ground are the active children of the pool manager's object.
  if (manager->objectPoolManager)
    for (const sluice::Transform* child : manager->objectPoolManager->transform().children()) {
      // The pool manager makes its drops inactive, so this test keeps the waiting ones out of the
      // lists.
      if (!child->gameObject().activeSelf()) continue;
      // Balls, shadows, effects and blocks are made under the same object, so the component lookup
      // is what picks out the drops.
      const FallingDrop* drop = child->gameObject().GetComponent<FallingDrop>();
      if (!drop) continue;
      const sluice::Vec3 at = drop->transform().position();
      if (drop->isBomb) bombs.push_back({{"x", at.x}, {"y", at.y}});
      else powerUps.push_back({{"kind", ToString(drop->powerUp)}, {"x", at.x}, {"y", at.y}, {"onGround", drop->onGround()}});
    }
  nlohmann::json pools = nlohmann::json::object();
  if (const ObjectPoolManager* p = manager->objectPoolManager) {
    // A size whose pool was not created yet gets no key at all, unlike a created pool that counts
    // 0.
    for (int size = 0; size < kBallSizeCount; ++size)
      if (p->ballObstaclePools[size]) pools[ToString(static_cast<BALL_SIZE_LEVEL>(size))] = p->ballObstaclePools[size]->Count();
    for (int index = 0; index < kFxMiniConfigCount; ++index)
      if (p->fxPools[index]) pools[ToString(static_cast<FX_MINI_CONFIG>(index))] = p->fxPools[index]->Count();
    pools["shadow"] = p->shadowObjectPool.Count();
  }
  if (const PlayerShooter* shooter = manager->player.Get())
    if (const sluice::ShotController* shot = shooter->shotController.Get()) pools["bullet"] = shot->storedBullets();
  // A null pointer means there is no result, so it is tested before it is read below.
  const GameOverState* result = manager->result();
  // isGameOver is tested first, so a finished stage reads "over" whatever isDisableTutorial says.
  const char* state = manager->isGameOver ? "over" : manager->isDisableTutorial ? "playing" : "waiting";
  return {{"state", state},
          {"result", result ? nlohmann::json(*result == GameOverState::WIN ? "WIN" : "LOSE") : nlohmann::json(nullptr)},
          {"isOutOfEnemy", manager->isOutOfEnemy},
          {"progress", manager->Progress()},
          {"balls", balls},
          {"bombs", bombs},
          {"powerUps", powerUps},
          {"obstacles", obstacles},
          {"player", player},
          {"pools", pools}};
}
