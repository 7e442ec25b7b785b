// The level controller: keeps the level's state, tests the end rules each frame, and once the level is
// decided waits for the containers' celebrations and raises it as won or lost (core/level_result.h).
#pragma once

#include <vector>

#include "core/level_result.h"
#include "core/singleton.h"
#include "engine/scene/ref.h"

class Dry_figure;
class Water_holder;
class WaterManager;

class LevelManager : public Singleton<LevelManager> {
 public:
  enum class GAME_STATE : int32_t { init = 0, playing = 1, over = 2 };

  float Cam_Size() const { return _Cam_Size; }
  const std::vector<sluice::Ref<Water_holder>>& water_Holder() const { return _water_Holder; }
  const std::vector<sluice::Ref<WaterManager>>& waterManager() const { return _waterManager; }
  GAME_STATE _GameState() const { return GameState; }

  bool CheckEndGame();
  // A figure who had to stay dry and got wet: it loses the level as a poisoned container does.
  bool AnyFigureWet() const;
  // The game-over routine (created, not yet started): waits, then raises the decided level.
  sluice::Routine ShowGameOverPopUp(bool IsWin);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

  // Whether the level was won, once decided (for tools and the snapshot).
  bool decided() const { return GameState == GAME_STATE::over; }
  bool won() const { return won_; }
  // The decided level's stars, or why it was lost.
  const LevelScore& score() const { return score_; }
  // Liquid that strayed from the level: active particles farther than a particle diameter from the bounds of
  // every solid part and from every particle that is not so far (a QA measure; containers take what touches
  // them, the catch area what leaves the scene).
  int StrayParticles();

 private:
  void TellContainers(bool playing);
  LevelScore Score(bool isWin) const;

  float _Cam_Size = 10;
  std::vector<sluice::Ref<Water_holder>> _water_Holder;
  std::vector<sluice::Ref<WaterManager>> _waterManager;
  GAME_STATE GameState = GAME_STATE::init;
  bool won_ = false;
  LevelScore score_;
  std::vector<sluice::Ref<Water_holder>> told_;  // the containers told the level is playing
  std::vector<sluice::Ref<Dry_figure>> figures_;  // the same for the figures who must stay dry
};
