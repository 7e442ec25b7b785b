// The controller of one mini-game stage: waits for the HUD, shows the hint, starts the ball-drop schedule
// on the first touch, keeps the living balls, and decides the win and the loss (core/level_result.h). It is
// the board its balls play on, and loses when its character says it died. It writes nothing to the player's
// profile: the director settles the decided stage.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "minigame/ball_board.h"
#include "minigame/mini_game_resource.h"

class BallObstacle;
class ObjectPoolManager;
class PlayerShooter;
class GameplayHud;
enum class GameOverState : int32_t;

class MiniGameManager : public sluice::Component, public BallBoard {
 public:
  // The most balls alive at once that the living list holds without growing.
  static constexpr size_t kLivingReserve = 256;

  static inline MiniGameManager* instance = nullptr;
  // A QA aid: the next mini-game scene plays this level instead of the stage's (negative: the stage's).

  MiniGameResource resource;
  ObjectPoolManager* objectPoolManager = nullptr;
  sluice::Ref<PlayerShooter> player;
  sluice::Ref<sluice::GameObject> spawnPositionLeft;
  sluice::Ref<sluice::GameObject> spawnPositionRight;
  std::vector<BallObstacle*> listLivingObjstacle;
  bool isGameOver = false;
  sluice::RoutineId coGamePlay;
  bool isDisableTutorial = false;
  bool isOutOfEnemy = false;

  void OnPointerDown();
  void OnPointerUp();
  void StartGame();
  void RemoveLivingBall(BallObstacle* ball) override;
  void CheckIfWin();
  void LoseGame();
  void SetSpawnPositionByCameraWidth();

  // The level the schedule plays: the stage's mini-game level (or the QA override), kept within the list.
  int LevelIndex() const;
  float spawnPositionLeftX() const override;
  float spawnPositionRightX() const override;

  // The board its balls play on.
  const std::vector<BallSprite>& ballLooks() const override { return resource.listSpriteBall; }
  BallObstacle* TakeBall(int size) override;
  void ReturnBall(int size, BallObstacle* ball) override;
  ShadowObject* TakeShadow() override;
  FxRecycleAfterTime* TakeEffect(int index) override;
  void AddLivingBall(BallObstacle* ball) override { listLivingObjstacle.push_back(ball); }
  void DropBomb(sluice::Vec2 at) override;
  void DropPowerUp(POWER_UP powerUp, sluice::Vec2 at) override;

  // Whether a bullet at `point` has run into one of the level's blocks.
  bool BlocksBullet(sluice::Vec2 point) const;
  // The share of the schedule's health destroyed so far, 0..1.
  float Progress() const;

  // Set once the game-over delay has begun: the result the layer will show.
  const GameOverState* result() const { return hasResult_ ? &result_ : nullptr; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Routine I_StartBoard();
  sluice::Routine I_BeginLevel();
  sluice::Routine I_ShowGameOver(GameOverState state);
  sluice::Vec3 SpawnPoint(const sluice::Ref<sluice::GameObject>& point) const;

  std::string resourcePath_ = "Data/MiniGameResource";
  sluice::Ref<GameplayHud> hud_;
  int downSubscription_ = 0;
  int upSubscription_ = 0;
  sluice::Ref<PlayerShooter> listenedPlayer_;
  int diedSubscription_ = 0;
  int64_t scheduleHealth_ = 0;
  const MiniGameLevelData* playing_ = nullptr;  // the schedule running, once it runs
  size_t released_ = 0;  // its steps whose ball is out
  bool hasResult_ = false;
  GameOverState result_{};
};
