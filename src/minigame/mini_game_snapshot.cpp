#include "minigame/mini_game_snapshot.h"

#include "core/level_result.h"
#include "engine/scene/engine.h"
#include "minigame/animation_handle.h"
#include "minigame/ball_obstacle.h"
#include "minigame/health.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"
#include "minigame/player_shooter.h"

nlohmann::json MiniGameSnapshot() {
  const MiniGameManager* manager = MiniGameManager::instance;
  if (!manager) return nullptr;
  nlohmann::json balls = nlohmann::json::array();
  for (const BallObstacle* ball : manager->listLivingObjstacle) {
    const sluice::Vec3 p = ball->transform().position();
    balls.push_back({{"size", ToString(ball->sizeLevel)},
                     {"health", ball->health ? ball->health->currentHealth : 0},
                     {"x", p.x},
                     {"y", p.y}});
  }
  nlohmann::json player = nullptr;
  if (const PlayerShooter* shooter = manager->player.Get()) {
    const AnimationHandle* handle = shooter->animHandle.Get();
    player = {{"x", shooter->transform().position().x},
              {"health", shooter->health ? shooter->health->currentHealth : 0},
              {"anim", handle ? ToString(handle->state) : "IDLE"}};
  }
  nlohmann::json pools = nlohmann::json::object();
  if (const ObjectPoolManager* p = manager->objectPoolManager) {
    for (int size = 0; size < kBallSizeCount; ++size)
      if (p->ballObstaclePools[size]) pools[ToString(static_cast<BALL_SIZE_LEVEL>(size))] = p->ballObstaclePools[size]->Count();
    for (int index = 0; index < kFxMiniConfigCount; ++index)
      if (p->fxPools[index]) pools[ToString(static_cast<FX_MINI_CONFIG>(index))] = p->fxPools[index]->Count();
    pools["shadow"] = p->shadowObjectPool.Count();
  }
  if (const PlayerShooter* shooter = manager->player.Get())
    if (const sluice::ShotController* shot = shooter->shotController.Get()) pools["bullet"] = shot->storedBullets();
  const GameOverState* result = manager->result();
  const char* state = manager->isGameOver ? "over" : manager->isDisableTutorial ? "playing" : "waiting";
  return {{"state", state},
          {"result", result ? nlohmann::json(*result == GameOverState::WIN ? "WIN" : "LOSE") : nlohmann::json(nullptr)},
          {"isOutOfEnemy", manager->isOutOfEnemy},
          {"balls", balls},
          {"player", player},
          {"pools", pools}};
}
