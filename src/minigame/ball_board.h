// What a ball of the mini-game needs from the board it plays on: the edges it turns back at, its looks, the
// pools it, its shadow and its burst come from, and the list of living balls the win waits for. The stage
// controller is the board; the pools hand it to every ball they make, so a ball never sees the controller.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "minigame/ball_kind.h"

class BallObstacle;
class FxRecycleAfterTime;
class ShadowObject;
struct BallSprite;

class BallBoard {
 public:
  virtual float spawnPositionLeftX() const = 0;
  virtual float spawnPositionRightX() const = 0;
  virtual const std::vector<BallSprite>& ballLooks() const = 0;

  // From the pools: an active ball of this size, a shadow as it was stored, an effect not yet shown; each
  // null when none can be made.
  virtual BallObstacle* TakeBall(int size) = 0;
  virtual void ReturnBall(int size, BallObstacle* ball) = 0;
  virtual ShadowObject* TakeShadow() = 0;
  virtual FxRecycleAfterTime* TakeEffect(int index) = 0;

  // A bomber's bomb falls from `at`; a burst ball's power-up drops from it.
  virtual void DropBomb(sluice::Vec2 at) = 0;
  virtual void DropPowerUp(POWER_UP powerUp, sluice::Vec2 at) = 0;

  virtual void AddLivingBall(BallObstacle* ball) = 0;
  virtual void RemoveLivingBall(BallObstacle* ball) = 0;

 protected:
  ~BallBoard() = default;
};
