// The mini-game's pools: balls by size, effects by index and the shadows. An empty pool makes a new
// object from the template the controller's data asset names, as a child of this manager's object, so
// pooled objects live exactly as long as the mini-game scene. Every ball made is handed the board it plays on.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/pool/object_pooling.h"
#include "engine/scene/game_object.h"
#include "minigame/ball_size_level.h"
#include "minigame/fx_recycle_after_time.h"

class BallBoard;
class BlockObstacle;
class FallingDrop;
class BallObstacle;
class MiniGameResource;
struct MiniGameLevelData;
class ShadowObject;

class ObjectPoolManager : public sluice::Component {
 public:
  // Created on first use, as the maps of the design; a fixed table since the keys are the enumerations.
  std::array<std::optional<sluice::ObjectPooling<BallObstacle>>, kBallSizeCount> ballObstaclePools;
  std::array<std::optional<sluice::ObjectPooling<FxRecycleAfterTime>>, kFxMiniConfigCount> fxPools;
  sluice::ObjectPooling<ShadowObject> shadowObjectPool;
  sluice::ObjectPooling<FallingDrop> bombPool;
  sluice::ObjectPooling<FallingDrop> powerUpPool;
  // The level's blocks, made by Prewarm; they stay for the scene.
  std::vector<BlockObstacle*> obstacles;
  // Bombs one bomber can have in the air at once: it drops one every 2.4 s and a bomb falls for under 4 s.
  static constexpr int kBombsPerBomber = 2;
  BallBoard* board = nullptr;
  const MiniGameResource* resource = nullptr;  // names the templates; nothing is made without it

  void Init(BallBoard* ballBoard, const MiniGameResource* data) {
    board = ballBoard;
    resource = data;
  }
  // Fills the pools before `level` is played with what it can need: every ball its schedule can split
  // into, a shadow for each, the resource's `prewarmEffects` of each effect, the bombers' bombs and the
  // power-ups; and places the level's blocks. Play then makes nothing.
  void Prewarm(const MiniGameLevelData& level);
  // Active; null only when the size has no usable template.
  BallObstacle* GetBallObstacle(int ballLevelSize);
  void RecycleBall(int ballSize, BallObstacle* ballObstacle);
  // Not yet active (PlayFX shows it); null only when the index has no usable template.
  FxRecycleAfterTime* GetFX(int indexConfig);
  void RecycleFX(int indexConfig, FxRecycleAfterTime* fxToRecycle);
  // Inactive until dropped; null only when there is no usable template.
  FallingDrop* GetBomb();
  FallingDrop* GetPowerUp();
  void RecycleDrop(FallingDrop* drop);
  // In whatever active state it was stored.
  ShadowObject* GetShadow();
  void RecycleShadow(ShadowObject* sdObject);

 private:
  template <class T>
  T* Make(const std::string& path, const char* what);
  BallObstacle* MakeBall(int size);
  FxRecycleAfterTime* MakeFX(int index);
  ShadowObject* MakeShadow();
  FallingDrop* MakeDrop(bool bomb);
};
