// The mini-game's data asset: every level's drop schedule, the ball looks, the templates of balls, effects
// and shadows, and the colour ramps by score. Loaded once from content ("Data/MiniGameResource").
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "minigame/ball_kind.h"
#include "minigame/ball_size_level.h"

struct BallDropData {
  BALL_SIZE_LEVEL ballSize = BALL_SIZE_LEVEL::LEVEL_1;
  int32_t ballHealth = 1;
  float delayBeforeActive = 1;  // glide-in without gravity, seconds
  float delayTime = 1;          // wait before the next step, seconds
  BALL_KIND kind = BALL_KIND::CLASSIC;
  int32_t shield = 0;                // SHIELDED: hits its ring takes (below 1: kDefaultShield)
  POWER_UP powerUp = POWER_UP::NONE;  // left behind when the ball itself bursts
  static constexpr int32_t kDefaultShield = 4;
  int32_t ShieldHits() const { return kind != BALL_KIND::SHIELDED ? 0 : shield > 0 ? shield : kDefaultShield; }
};

// A block that stops bullets (balls pass it), sliding `range` either side of x at `speed` units a second.
struct ObstacleData {
  float x = 0;
  float y = 0;
  float width = 1;
  float height = 0.4f;
  float range = 0;
  float speed = 0;
};

struct MiniGameLevelData {
  std::vector<BallDropData> listBallDrop;
  std::vector<ObstacleData> obstacles;
};

// How many generations of children a ball still has: each split hands its starting health on to them, so a
// ball is worth its health once more per generation (size k: k, a triple of the smallest size: 1).
int SplitsLeft(BALL_KIND kind, BALL_SIZE_LEVEL size);
// The health a level's schedule puts on the board in all, children included.
int64_t ScheduleHealth(const MiniGameLevelData& level);
// The part of `total` destroyed while `left` remains, 0..1 (an empty schedule is all done).
float ProgressShare(int64_t total, int64_t left);

// A ball's look: the fill of its disc and the colour of its rim.
struct BallSprite {
  sluice::Color color{1, 1, 1, 1};
  sluice::Color colorRim{0, 0, 0, 1};
};

struct ColorPattern {
  sluice::Color colorMin;
  sluice::Color colorMax;
  int32_t scoreMin = 0;
  int32_t scoreMax = 0;
  bool IsStore(int value) const { return scoreMin <= value && value <= scoreMax; }
};

class MiniGameResource {
 public:
  // A ball's colour variant picks its burst effect among six, so no more looks are usable.
  static constexpr size_t kMaxBallSprites = 6;

  std::vector<MiniGameLevelData> listLevels;
  std::vector<BallSprite> listSpriteBall;
  std::vector<std::string> prefabBallObstacle;  // template paths, indexed by BALL_SIZE_LEVEL
  std::vector<std::string> prefabFX;            // template paths, indexed by FX_MINI_CONFIG
  std::string shadowObject;                     // template path
  std::string bomb;                             // template path of a bomber's bomb
  std::string powerUp;                          // template path of a dropped power-up
  std::string obstacle;                         // template path of a level's block
  // How many of each effect (by prefabFX index) a stage builds before play: the most that show at once.
  std::vector<int> prewarmEffects;
  static constexpr int kDefaultPrewarmEffects = 3;  // for an effect the list does not reach
  int PrewarmEffects(size_t index) const {
    return index < prewarmEffects.size() ? prewarmEffects[index] : kDefaultPrewarmEffects;
  }
  std::vector<ColorPattern> listPattern;

  sluice::Color GetColorByScore(int score) const;

  // Bad entries are left out with a log line naming them; `where` names the source in those lines.
  static MiniGameResource FromJson(const nlohmann::json& json, const std::string& where);
};
