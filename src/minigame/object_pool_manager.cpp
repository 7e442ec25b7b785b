/*
 * Makes the stage's balls, effects, drops, shadows and blocks from templates and lends out the
 * pooled ones. Init has to come first, since the template paths come from the resource and new
 * balls are given the board. Prewarm then works out from the level data how many of each to store.
 * After that a Get method takes a stored object or falls back to the matching Make method, and a
 * Recycle method puts it back. Blocks are not pooled: they go into the obstacles list.
 */
#include "minigame/object_pool_manager.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "minigame/ball_obstacle.h"
#include "minigame/block_obstacle.h"
#include "minigame/falling_drop.h"
#include "minigame/mini_game_resource.h"
#include "minigame/shadow_object.h"

// The part made from `path` as a child of this object, or null (and nothing left behind) when the template is
// missing or does not carry a T.
template <class T>
T* ObjectPoolManager::Make(const std::string& path, const char* what) {
  // MakeBall and MakeFX also pass an empty path when the size or index lies beyond the resource's
  // template list, so that case is reported here.
  if (path.empty()) {
    sluice::LogWarning(std::string("mini-game: no template for ") + what);
    return nullptr;
  }
  sluice::GameObject* object = engine().Instantiate(path, &gameObject());
  if (!object) {
    sluice::LogWarning(std::string("mini-game: the ") + what + " template '" + path + "' could not be made");
    return nullptr;
  }
  T* part = object->GetComponent<T>();
  if (!part) engine().Destroy(object);
  return part;
}

// Counts first and makes afterwards. The shadows come after the balls because their number follows
// from the balls really made in this call.
void ObjectPoolManager::Prewarm(const MiniGameLevelData& level) {
  if (!resource) return;
  // A ball of size k splits into 2^(k-j) balls of size j on its way down.
  // A triple gives three such balls of the next size (of its own at the smallest).
  std::array<int, kBallSizeCount> balls{};
  int bombs = 0, powerUps = 0, triples = 0;
  for (const BallDropData& d : level.listBallDrop) {
    const int top = static_cast<int>(d.ballSize);
    if (d.kind == BALL_KIND::TRIPLE) {
      ++triples;
      balls[top] += 1;
      const int child = std::max(top - 1, 0);
      // A triple of size 2 counts as one ball of size 2, three of size 1 and six of size 0. A
      // triple of size 0 keeps child at 0 and so needs 1 + 3 = 4 balls of that size.
      for (int size = child; size >= 0; --size) balls[size] += 3 << (child - size);
    } else {
      // A ball of size 2 adds 1, 2 and 4 to sizes 2, 1 and 0.
      for (int size = top; size >= 0; --size) balls[size] += 1 << (top - size);
    }
    if (d.kind == BALL_KIND::BOMBER) bombs += kBombsPerBomber;
    if (d.powerUp != POWER_UP::NONE) ++powerUps;
  }
  for (auto [pool, wanted, bomb] : {std::tuple{&bombPool, bombs, true}, std::tuple{&powerUpPool, powerUps, false}}) {
    // Drops are added on top of what the pool already holds, while balls and effects further down
    // are topped up to the wanted count.
    pool->Reserve(pool->Count() + static_cast<size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
      FallingDrop* drop = MakeDrop(bomb);
      // The remaining drops use the same template, so one failure ends the loop instead of
      // repeating the attempt and its warning.
      if (!drop) break;
      pool->Store(drop);
    }
  }
  for (const ObstacleData& o : level.obstacles) {
    BlockObstacle* block = Make<BlockObstacle>(resource->obstacle, "block");
    if (!block) break;
    block->Place(o);
    obstacles.push_back(block);
  }
  int shadows = 0;
  for (int size = 0; size < kBallSizeCount; ++size) {
    auto& pool = ballObstaclePools[size];
    if (!pool) pool.emplace();
    pool->Reserve(static_cast<size_t>(balls[size]));
    for (int made = static_cast<int>(pool->Count()); made < balls[size]; ++made) {
      BallObstacle* ball = MakeBall(size);
      if (!ball) break;
      // MakeBall does not hide what it makes, so a ball bound for the pool is hidden here or it
      // would show on the stage.
      ball->gameObject().SetActive(false);
      pool->Store(ball);
      // Counts the balls made now and not those wanted, so balls that were already stored do not
      // bring a second shadow.
      ++shadows;
    }
  }
  shadowObjectPool.Reserve(shadowObjectPool.Count() + static_cast<size_t>(shadows));
  for (int i = 0; i < shadows; ++i) {
    ShadowObject* shadow = MakeShadow();
    if (!shadow) break;
    shadow->SetActive(false);
    shadowObjectPool.Store(shadow);
  }
  for (int index = 0; index < kFxMiniConfigCount; ++index) {
    auto& pool = fxPools[index];
    if (!pool) pool.emplace();
    // A triple's three children burst close together, with their own children: two more of each burst.
    const int wanted = resource->PrewarmEffects(static_cast<size_t>(index)) + (index > 0 ? 2 * triples : 0);
    // With two triples, an index above 0 has been given four more than the resource's own number,
    // and index 0 none.
    pool->Reserve(static_cast<size_t>(wanted));
    for (int made = static_cast<int>(pool->Count()); made < wanted; ++made) {
      FxRecycleAfterTime* fx = MakeFX(index);
      if (!fx) break;
      pool->Store(fx);
    }
  }
}

// Reads the resource unchecked, so callers test it first. Init runs here, once for a new ball, and
// not when GetBallObstacle reuses one.
BallObstacle* ObjectPoolManager::MakeBall(int size) {
  const auto& templates = resource->prefabBallObstacle;
  BallObstacle* ball = Make<BallObstacle>(size < static_cast<int>(templates.size()) ? templates[size] : std::string(), "ball");
  if (!ball) return nullptr;
  ball->Init(board);
  return ball;
}

BallObstacle* ObjectPoolManager::GetBallObstacle(int size) {
  if (size < 0 || size >= kBallSizeCount || !resource) return nullptr;
  auto& pool = ballObstaclePools[size];
  if (!pool) pool.emplace();
  BallObstacle* ball = pool->New();
  if (!ball && !(ball = MakeBall(size))) return nullptr;
  // Switched on here for stored and new balls alike, so the caller need not know which it got.
  ball->gameObject().SetActive(true);
  return ball;
}

// Takes the size from the caller, which must pass the one the ball was made for, or
// GetBallObstacle would later hand it out as another size.
void ObjectPoolManager::RecycleBall(int size, BallObstacle* ball) {
  if (size < 0 || size >= kBallSizeCount || !ball) return;
  if (!ballObstaclePools[size]) ballObstaclePools[size].emplace();
  ballObstaclePools[size]->Store(ball);
}

FxRecycleAfterTime* ObjectPoolManager::MakeFX(int index) {
  const auto& templates = resource->prefabFX;
  FxRecycleAfterTime* fx = Make<FxRecycleAfterTime>(index < static_cast<int>(templates.size()) ? templates[index] : std::string(), "effect");
  if (!fx) return nullptr;
  fx->gameObject().SetActive(false);
  fx->Init(index);
  return fx;
}

FxRecycleAfterTime* ObjectPoolManager::GetFX(int index) {
  if (index < 0 || index >= kFxMiniConfigCount || !resource) return nullptr;
  auto& pool = fxPools[index];
  if (!pool) pool.emplace();
  if (FxRecycleAfterTime* fx = pool->New()) return fx;
  return MakeFX(index);
}

void ObjectPoolManager::RecycleFX(int index, FxRecycleAfterTime* fx) {
  if (index < 0 || index >= kFxMiniConfigCount || !fx) return;
  if (!fxPools[index]) fxPools[index].emplace();
  fxPools[index]->Store(fx);
}

// The flag chooses the template and the wording of the warning, and is not written to the drop.
// RecycleDrop goes by the drop's own isBomb, which has to agree.
FallingDrop* ObjectPoolManager::MakeDrop(bool bomb) {
  FallingDrop* drop = Make<FallingDrop>(bomb ? resource->bomb : resource->powerUp, bomb ? "bomb" : "power-up");
  if (!drop) return nullptr;
  drop->gameObject().SetActive(false);
  return drop;
}

FallingDrop* ObjectPoolManager::GetBomb() {
  if (FallingDrop* drop = bombPool.New()) return drop;
  return resource ? MakeDrop(true) : nullptr;
}

FallingDrop* ObjectPoolManager::GetPowerUp() {
  if (FallingDrop* drop = powerUpPool.New()) return drop;
  return resource ? MakeDrop(false) : nullptr;
}

void ObjectPoolManager::RecycleDrop(FallingDrop* drop) {
  // The conditional yields a reference to one of the two member pools, so the drop goes into the
  // real pool and not into a copy.
  if (drop) (drop->isBomb ? bombPool : powerUpPool).Store(drop);
}

ShadowObject* ObjectPoolManager::MakeShadow() {
  return Make<ShadowObject>(resource->shadowObject, "shadow");
}

ShadowObject* ObjectPoolManager::GetShadow() {
  if (ShadowObject* shadow = shadowObjectPool.New()) return shadow;
  // A shadow made here keeps its template's active state; Prewarm hides the ones it stores.
  return resource ? MakeShadow() : nullptr;
}

void ObjectPoolManager::RecycleShadow(ShadowObject* shadow) {
  if (shadow) shadowObjectPool.Store(shadow);
}
