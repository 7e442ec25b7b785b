// The mini-game's data asset: every level's drop schedule, the ball looks, the templates of balls, effects
// and shadows, and the colour ramps by score. Loaded once from content ("Data/MiniGameResource").
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "minigame/ball_size_level.h"

struct BallDropData {
  BALL_SIZE_LEVEL ballSize = BALL_SIZE_LEVEL::LEVEL_1;
  int32_t ballHealth = 1;
  float delayBeforeActive = 1;  // glide-in without gravity, seconds
  float delayTime = 1;          // wait before the next step, seconds
};

struct MiniGameLevelData {
  std::vector<BallDropData> listBallDrop;
};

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
