/*
 * Runs a ball-drop stage from loading to its decided result. Awake takes the instance slot,
 * listens for the player's death and loads the data; Start places the spawn points, totals the
 * schedule's health and waits in a coroutine for the HUD. The first touch starts I_BeginLevel,
 * which releases the balls step by step into listLivingObjstacle. CheckIfWin ends the stage once
 * the schedule is through and that list is empty, while the player's OnDied leads to LoseGame.
 * Both endings go through I_ShowGameOver, which passes the result on after a delay.
 */
#include "minigame/mini_game_manager.h"

#include <algorithm>

#include "core/game_services.h"
#include "core/level_result.h"
#include "core/scene_request.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "minigame/ball_obstacle.h"
#include "minigame/block_obstacle.h"
#include "minigame/falling_drop.h"
#include "minigame/health.h"
#include "minigame/object_pool_manager.h"
#include "minigame/player_shooter.h"
#include "sound/audio_assistant.h"
#include "ui/gameplay_hud.h"

void MiniGameManager::Awake() {
  instance = this;
  objectPoolManager = GetComponent<ObjectPoolManager>();
  if (objectPoolManager) objectPoolManager->Init(this, &resource);
  else sluice::LogWarning("mini-game: no ObjectPoolManager beside the controller; no balls can be made");
  listLivingObjstacle.clear();
  listLivingObjstacle.reserve(kLivingReserve);
  if (PlayerShooter* shooter = player.Get()) {
    // The shooter is remembered apart from the public `player`, so OnDestroy unsubscribes from the
    // same object even if `player` is pointed elsewhere later.
    listenedPlayer_.Reset(shooter);
    diedSubscription_ = shooter->OnDied.Add([this] { LoseGame(); });
  }
  if (auto json = engine().content().LoadJson(resourcePath_)) resource = MiniGameResource::FromJson(*json, resourcePath_);
  else sluice::LogWarning("mini-game: no data asset at '" + resourcePath_ + "'");
}

// The entry points and the HUD need the scene's references and camera, which are ready by the first frame.
void MiniGameManager::Start() {
  SetSpawnPositionByCameraWidth();
  if (!resource.listLevels.empty()) {
    const MiniGameLevelData& level = resource.listLevels[LevelIndex()];
    // Totalled before play so that Progress reads 0 while the hint shows; with the total still 0,
    // ProgressShare would answer 1, a full bar.
    scheduleHealth_ = ScheduleHealth(level);
    if (objectPoolManager) objectPoolManager->Prewarm(level);
  }
  StartCoroutine(I_StartBoard());
}

void MiniGameManager::OnDestroy() {
  // The callbacks capture `this`, so they have to be removed before the manager is gone.
  if (GameplayHud* hud = hud_.Get()) {
    hud->OnInputDown.Remove(downSubscription_);
    hud->OnInputUp.Remove(upSubscription_);
  }
  if (PlayerShooter* shooter = listenedPlayer_.Get()) shooter->OnDied.Remove(diedSubscription_);
  // Another manager may have taken the slot in its own Awake, so only the current owner clears it.
  if (instance == this) instance = nullptr;
}

void MiniGameManager::SetSpawnPositionByCameraWidth() {
  const sluice::Camera* camera = engine().mainCamera();
  if (!camera) return;
  const sluice::Vec2 screen = engine().logicalSize();
  const float cameraX = camera->transform().position().x;
  // The right screen edge in world space gives half the view's width. With the camera at x 1 and
  // that edge at 4 it is 3, so the spawn points go to -2 and 4.
  const float halfWidth = camera->ScreenToWorldPoint({screen.x, screen.y * 0.5f}).x - cameraX;
  if (sluice::GameObject* left = spawnPositionLeft.Get()) {
    const sluice::Vec3 p = left->transform().position();
    left->transform().SetPosition({cameraX - halfWidth, p.y, 0});
  }
  if (sluice::GameObject* right = spawnPositionRight.Get()) {
    const sluice::Vec3 p = right->transform().position();
    right->transform().SetPosition({cameraX + halfWidth, p.y, 0});
  }
}

sluice::Vec3 MiniGameManager::SpawnPoint(const sluice::Ref<sluice::GameObject>& point) const {
  const sluice::GameObject* object = point.Get();
  return object ? object->transform().position() : sluice::Vec3{};
}
float MiniGameManager::spawnPositionLeftX() const { return SpawnPoint(spawnPositionLeft).x; }
float MiniGameManager::spawnPositionRightX() const { return SpawnPoint(spawnPositionRight).x; }

sluice::Routine MiniGameManager::I_StartBoard() {
  co_await sluice::NextFrame{};
  GameplayHud* hud = engine().FindObjectOfType<GameplayHud>();
  while (!hud) {
    co_await sluice::NextFrame{};
    hud = engine().FindObjectOfType<GameplayHud>();
  }
  hud_.Reset(hud);
  hud->SetStateInput(true);
  isDisableTutorial = false;
  hud->SetStateTutorialBallBlast(true);
  downSubscription_ = hud->OnInputDown.Add([this] { OnPointerDown(); });
  upSubscription_ = hud->OnInputUp.Add([this] { OnPointerUp(); });
}

void MiniGameManager::OnPointerDown() {
  if (isGameOver) return;
  if (PlayerShooter* shooter = player.Get()) {
    shooter->isFollowMouse = true;
    shooter->SetShootState(true);
  }
  if (isDisableTutorial) return;
  // Set at once so that later touches only steer and shoot; a second I_BeginLevel would release
  // the schedule twice.
  isDisableTutorial = true;
  AudioAssistant::Shot(NameSound::LETS_GO);
  if (GameplayHud* hud = hud_.Get()) hud->SetStateTutorialBallBlast(false);
  coGamePlay = StartCoroutine(I_BeginLevel());
}

void MiniGameManager::OnPointerUp() {
  if (isGameOver) return;
  if (PlayerShooter* shooter = player.Get()) {
    shooter->isFollowMouse = false;
    shooter->SetShootState(false);
  }
}

void MiniGameManager::StartGame() { coGamePlay = StartCoroutine(I_BeginLevel()); }

// Gives 0 when there is no request or it is negative, and the last level when it is too high: 7
// with 5 levels becomes 4. An empty list leaves the index unclamped, so callers check for that
// before indexing.
int MiniGameManager::LevelIndex() const {
  const int count = static_cast<int>(resource.listLevels.size());
  const SceneRequest* request = GameServices::Current().scene;
  int index = request && request->miniGameLevel >= 0 ? request->miniGameLevel : 0;
  if (count > 0 && (index < 0 || index >= count)) {
    sluice::LogWarning("mini-game: level " + std::to_string(index) + " is not in listLevels (" + std::to_string(count) +
                       " levels); playing the last one");
    index = count - 1;
  }
  return index;
}

sluice::Routine MiniGameManager::I_BeginLevel() {
  isOutOfEnemy = false;
  if (resource.listLevels.empty()) {
    // Without levels nothing can be won: the stage stays open rather than paying for an empty schedule.
    sluice::LogWarning("mini-game: the data asset has no levels");
    co_return;
  }
  const MiniGameLevelData& level = resource.listLevels[LevelIndex()];
  scheduleHealth_ = ScheduleHealth(level);
  // Points into resource.listLevels, so that list must not change while Progress can still read
  // through this pointer.
  playing_ = &level;
  released_ = 0;
  for (size_t step = 0; step < level.listBallDrop.size(); ++step) {
    const BallDropData& d = level.listBallDrop[step];
    if (BallObstacle* ball = objectPoolManager ? objectPoolManager->GetBallObstacle(static_cast<int>(d.ballSize)) : nullptr) {
      listLivingObjstacle.push_back(ball);
      ball->SetHealth(d.ballHealth);
      ball->SetKind(d.kind, d.ShieldHits(), d.powerUp);
      auto& random = sluice::Random::Gameplay();
      const int side = random.Range(0, 2);
      const float radius = ball->GetRadius();
      const sluice::Vec3 entry = SpawnPoint(side == 0 ? spawnPositionLeft : spawnPositionRight);
      // The ball starts one radius outside the edge and flies inwards: for side 0 with the edge at
      // -3 and radius 0.5, x is -3.5 and the speed is positive.
      ball->transform().SetPosition({side == 0 ? entry.x - radius : entry.x + radius, entry.y, entry.z});
      const float speed = random.Range(2.0f, 3.0f);
      ball->SetIndexSprite(random.Range(0, static_cast<int>(resource.listSpriteBall.size())));
      ball->SetDirection(side == 0 ? speed : -speed, static_cast<BALL_DIRECTION>(side), d.delayBeforeActive);
    }
    // From here Progress counts this step through the living list instead of the schedule, so its
    // health is not counted twice; a step that got no ball counts as done.
    released_ = step + 1;
    co_await sluice::WaitForSeconds{d.delayTime};
  }
  // Set after the last step's delay. The check covers a board cleared during that delay, when no
  // further ball removal would trigger it.
  isOutOfEnemy = true;
  CheckIfWin();
}

BallObstacle* MiniGameManager::TakeBall(int size) {
  return objectPoolManager ? objectPoolManager->GetBallObstacle(size) : nullptr;
}

void MiniGameManager::ReturnBall(int size, BallObstacle* ball) {
  if (objectPoolManager) objectPoolManager->RecycleBall(size, ball);
}

ShadowObject* MiniGameManager::TakeShadow() { return objectPoolManager ? objectPoolManager->GetShadow() : nullptr; }

FxRecycleAfterTime* MiniGameManager::TakeEffect(int index) {
  return objectPoolManager ? objectPoolManager->GetFX(index) : nullptr;
}

void MiniGameManager::DropBomb(sluice::Vec2 at) {
  FallingDrop* bomb = objectPoolManager ? objectPoolManager->GetBomb() : nullptr;
  if (!bomb) return;
  AudioAssistant::Shot(NameSound::WATER_DROP);
  bomb->Drop(at, POWER_UP::NONE);
}

void MiniGameManager::DropPowerUp(POWER_UP powerUp, sluice::Vec2 at) {
  if (FallingDrop* drop = objectPoolManager ? objectPoolManager->GetPowerUp() : nullptr) drop->Drop(at, powerUp);
}

bool MiniGameManager::BlocksBullet(sluice::Vec2 point) const {
  if (!objectPoolManager) return false;
  for (const BlockObstacle* block : objectPoolManager->obstacles)
    if (block->Contains(point)) return true;
  return false;
}

// Adds up the health still to destroy: unreleased steps at full worth, living balls at their
// current health plus their starting health per generation to come. For a single classic ball of
// size 2 and health 10 the total is 30; hit down to 4 it leaves 4 + 10 * 2 = 24, so the share is
// 0.2.
float MiniGameManager::Progress() const {
  if (!playing_) return ProgressShare(scheduleHealth_, scheduleHealth_);
  int64_t left = 0;
  for (size_t step = released_; step < playing_->listBallDrop.size(); ++step) {
    const BallDropData& d = playing_->listBallDrop[step];
    left += static_cast<int64_t>(std::max(d.ballHealth, 1)) * (SplitsLeft(d.kind, d.ballSize) + 1);
  }
  for (const BallObstacle* ball : listLivingObjstacle) {
    if (!ball->health) continue;
    left += std::max(ball->health->currentHealth, 0) +
            static_cast<int64_t>(ball->health->startHealth) * SplitsLeft(ball->kind, ball->sizeLevel);
  }
  return ProgressShare(scheduleHealth_, left);
}

// A splitting ball's children must be in the list before their parent leaves it, because after the
// last step an empty list is taken as a win.
void MiniGameManager::RemoveLivingBall(BallObstacle* ball) {
  if (auto it = std::find(listLivingObjstacle.begin(), listLivingObjstacle.end(), ball); it != listLivingObjstacle.end())
    listLivingObjstacle.erase(it);
  CheckIfWin();
}

void MiniGameManager::CheckIfWin() {
  if (!isOutOfEnemy || !listLivingObjstacle.empty() || isGameOver) return;
  // Comes before isGameOver is set, because OnPointerUp returns early after that and the player
  // would keep following and shooting.
  OnPointerUp();
  if (PlayerShooter* shooter = player.Get()) shooter->WinAction();
  isGameOver = true;
  StartCoroutine(I_ShowGameOver(GameOverState::WIN));
}

void MiniGameManager::LoseGame() {
  OnPointerUp();
  isGameOver = true;
  StartCoroutine(I_ShowGameOver(GameOverState::LOSE));
}

sluice::Routine MiniGameManager::I_ShowGameOver(GameOverState state) {
  // The result can be read through result() during the two-second wait, before LevelResult is
  // told.
  hasResult_ = true;
  result_ = state;
  co_await sluice::WaitForSeconds{2};
  LevelResult::Decide(state);
}

void MiniGameManager::Deserialize(sluice::FieldReader& r) {
  r.Field("resource", resourcePath_);
  r.Field("player", player);
  r.Field("spawnPositionLeft", spawnPositionLeft);
  r.Field("spawnPositionRight", spawnPositionRight);
}
