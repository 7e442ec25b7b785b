// The real mini-game scene, headless, with the schedule under the test's control: levels are set in code
// and touches go straight to the controller (the scene has no director, so no HUD opens).
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "../game/game_fixture.h"
#include "core/level_result.h"
#include "minigame/ball_obstacle.h"
#include "minigame/health.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"
#include "minigame/player_shooter.h"

class MiniGameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LevelResult::Reset();
    ASSERT_TRUE(engine().LoadScene("GamePlay_BallBlast"));
    Frames(2);
    ASSERT_NE(MiniGameManager::instance, nullptr);
  }
  MiniGameManager& manager() { return *MiniGameManager::instance; }
  PlayerShooter& player() { return *manager().player.Get(); }
  // Makes the scene play one level with these drops: {size, health, glide-in, wait after}.
  void PlayLevel(const std::vector<BallDropData>& drops) {
    manager().resource.listLevels = {MiniGameLevelData{drops, {}}};
  }
  // A ball of this size from the pools, released from the left with a glide-in.
  BallObstacle* Release(BALL_SIZE_LEVEL size, int health, sluice::Vec2 at, float speed = 2, float glide = 0) {
    BallObstacle* ball = manager().objectPoolManager->GetBallObstacle(static_cast<int>(size));
    manager().listLivingObjstacle.push_back(ball);
    ball->transform().SetPosition({at.x, at.y, 0});
    ball->SetHealth(health);
    ball->SetKind(BALL_KIND::CLASSIC, 0, POWER_UP::NONE);
    ball->SetIndexSprite(0);
    ball->SetDirection(speed, BALL_DIRECTION::LEFT, glide);
    return ball;
  }
  void Kill(BallObstacle* ball) { ball->health->TakeDamage(ball->health->currentHealth); }
  size_t Living() const { return MiniGameManager::instance->listLivingObjstacle.size(); }
};
