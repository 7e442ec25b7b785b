/*
 * Ties each component class of the mini-game to the string that content uses for it, all in one
 * function that fills the registry it is given.
 */
#include "minigame/mini_game_components.h"

#include "engine/render/text_renderer.h"
#include "engine/scene/registry.h"
#include "engine/shot/shot_controller.h"
#include "minigame/animation_handle.h"
#include "minigame/ball_obstacle.h"
#include "minigame/block_obstacle.h"
#include "minigame/bullet.h"
#include "minigame/character_movement_controller.h"
#include "minigame/damage_on_touch.h"
#include "minigame/falling_drop.h"
#include "minigame/fx_recycle_after_time.h"
#include "minigame/health.h"
#include "minigame/mini_game_bars.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"
#include "minigame/partical_controll.h"
#include "minigame/player_shooter.h"
#include "minigame/rotation_rigidbody2d.h"
#include "minigame/shadow_object.h"
#include "minigame/text_shake.h"

// The strings are separate from the class names: a class can be renamed while its string stays,
// but a changed string has to change in the content that uses it too.
void RegisterMiniGameComponents(sluice::ComponentRegistry& r) {
  r.Register<CharacterMovementController>("CharacterMovementController");
  // This type and the next come from the engine, and their content names leave the namespace out.
  r.Register<sluice::ShotController>("ShotController");
  r.Register<sluice::TextRenderer>("TextRenderer");
  r.Register<MiniGameManager>("MiniGameManager");
  r.Register<ObjectPoolManager>("ObjectPoolManager");
  r.Register<BallObstacle>("BallObstacle");
  r.Register<ShadowObject>("ShadowObject");
  r.Register<PlayerShooter>("PlayerShooter");
  r.Register<Bullet>("Bullet");
  r.Register<Health>("Health");
  r.Register<DamageOnTouch>("DamageOnTouch");
  r.Register<AnimationHandle>("AnimationHandle");
  r.Register<FxRecycleAfterTime>("FxRecycleAfterTime");
  r.Register<TextShake>("TextShake");
  r.Register<RotationRigidbody2D>("RotationRigidbody2D");
  // The spelling is part of the content name, so it has to stay the same on both sides.
  r.Register<ParticalControll>("ParticalControll");
  r.Register<FallingDrop>("FallingDrop");
  r.Register<BlockObstacle>("BlockObstacle");
  r.Register<MiniGameBars>("MiniGameBars");
}
