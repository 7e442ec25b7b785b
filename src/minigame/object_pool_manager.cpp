#include "minigame/object_pool_manager.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "minigame/ball_obstacle.h"
#include "minigame/mini_game_resource.h"
#include "minigame/shadow_object.h"

sluice::GameObject* ObjectPoolManager::Make(const std::string& path, const char* what) {
  if (path.empty()) {
    sluice::LogWarning(std::string("mini-game: no template for ") + what);
    return nullptr;
  }
  sluice::GameObject* object = engine().Instantiate(path, &gameObject());
  if (!object) sluice::LogWarning(std::string("mini-game: the ") + what + " template '" + path + "' could not be made");
  return object;
}

BallObstacle* ObjectPoolManager::GetBallObstacle(int size) {
  if (size < 0 || size >= kBallSizeCount || !resource) return nullptr;
  auto& pool = ballObstaclePools[size];
  if (!pool) pool.emplace();
  BallObstacle* ball = pool->New();
  if (!ball) {
    const auto& templates = resource->prefabBallObstacle;
    sluice::GameObject* object = Make(size < static_cast<int>(templates.size()) ? templates[size] : std::string(), "ball");
    ball = object ? object->GetComponent<BallObstacle>() : nullptr;
    if (!ball) {
      if (object) engine().Destroy(object);
      return nullptr;
    }
    ball->Init(board);
  }
  ball->gameObject().SetActive(true);
  return ball;
}

void ObjectPoolManager::RecycleBall(int size, BallObstacle* ball) {
  if (size < 0 || size >= kBallSizeCount || !ball) return;
  if (!ballObstaclePools[size]) ballObstaclePools[size].emplace();
  ballObstaclePools[size]->Store(ball);
}

FxRecycleAfterTime* ObjectPoolManager::GetFX(int index) {
  if (index < 0 || index >= kFxMiniConfigCount || !resource) return nullptr;
  auto& pool = fxPools[index];
  if (!pool) pool.emplace();
  FxRecycleAfterTime* fx = pool->New();
  if (fx) return fx;
  const auto& templates = resource->prefabFX;
  sluice::GameObject* object = Make(index < static_cast<int>(templates.size()) ? templates[index] : std::string(), "effect");
  fx = object ? object->GetComponent<FxRecycleAfterTime>() : nullptr;
  if (!fx) {
    if (object) engine().Destroy(object);
    return nullptr;
  }
  object->SetActive(false);
  fx->Init(index);
  return fx;
}

void ObjectPoolManager::RecycleFX(int index, FxRecycleAfterTime* fx) {
  if (index < 0 || index >= kFxMiniConfigCount || !fx) return;
  if (!fxPools[index]) fxPools[index].emplace();
  fxPools[index]->Store(fx);
}

ShadowObject* ObjectPoolManager::GetShadow() {
  if (ShadowObject* shadow = shadowObjectPool.New()) return shadow;
  if (!resource) return nullptr;
  sluice::GameObject* object = Make(resource->shadowObject, "shadow");
  ShadowObject* shadow = object ? object->GetComponent<ShadowObject>() : nullptr;
  if (!shadow && object) engine().Destroy(object);
  return shadow;
}

void ObjectPoolManager::RecycleShadow(ShadowObject* shadow) {
  if (shadow) shadowObjectPool.Store(shadow);
}
