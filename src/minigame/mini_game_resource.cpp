/*
 * Turns the mini-game's JSON asset into typed data and does the arithmetic on it: the health a
 * schedule is worth, the share of it destroyed and the colour for a score. FromJson reads the
 * asset through List, Paths and ReadRecord, which log a bad entry and let loading carry on.
 * Levels, template paths and prewarm counts are looked up by index, so a bad one keeps its slot
 * with an empty or default value; bad drops, blocks, looks and colour ramps are left out.
 */
#include "minigame/mini_game_resource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/field_reader.h"

using nlohmann::json;
using sluice::LogWarning;

// The spellings match those FromJson accepts for ballSize; a value outside the enum gives "?".
const char* ToString(BALL_SIZE_LEVEL size) {
  switch (size) {
    case BALL_SIZE_LEVEL::LEVEL_1: return "LEVEL_1";
    case BALL_SIZE_LEVEL::LEVEL_2: return "LEVEL_2";
    case BALL_SIZE_LEVEL::LEVEL_3: return "LEVEL_3";
    case BALL_SIZE_LEVEL::LEVEL_4: return "LEVEL_4";
  }
  return "?";
}

const char* ToString(BALL_KIND kind) {
  switch (kind) {
    case BALL_KIND::CLASSIC: return "CLASSIC";
    case BALL_KIND::TRIPLE: return "TRIPLE";
    case BALL_KIND::SHIELDED: return "SHIELDED";
    case BALL_KIND::BOMBER: return "BOMBER";
  }
  return "?";
}

const char* ToString(POWER_UP powerUp) {
  switch (powerUp) {
    case POWER_UP::NONE: return "NONE";
    case POWER_UP::SHIELD: return "SHIELD";
  }
  return "?";
}

// Size 0 gives 0 for a classic ball and 1 for a triple, while size 2 gives 2 for either kind.
int SplitsLeft(BALL_KIND kind, BALL_SIZE_LEVEL size) {
  const int k = static_cast<int>(size);
  return kind == BALL_KIND::TRIPLE && k == 0 ? 1 : k;
}

// A ball is worth its health once for itself and once per split: a classic of size 2 with health
// 10 and a triple of size 0 with health 5 make 10 * 3 + 5 * 2 = 40. Health below 1 counts as 1,
// and the cast widens before the product, so that does not overflow 32 bits.
int64_t ScheduleHealth(const MiniGameLevelData& level) {
  int64_t total = 0;
  for (const BallDropData& d : level.listBallDrop)
    total += static_cast<int64_t>(std::max(d.ballHealth, 1)) * (SplitsLeft(d.kind, d.ballSize) + 1);
  return total;
}

float ProgressShare(int64_t total, int64_t left) {
  // Also keeps the division below away from zero.
  if (total <= 0) return 1;
  // A total of 30 with 24 left gives 0.2; a negative `left` counts as 0.
  const double share = 1.0 - static_cast<double>(std::max<int64_t>(left, 0)) / static_cast<double>(total);
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

// The first range holding the score wins, both ends included, so overlapping ranges depend on
// their order. Score 15 in 10..20 gives t 0.5, halfway between the two colours. A range of a
// single score gives t 0 and so colorMin; a score in no range takes the last entry's colorMax, or
// white when there are no entries.
sluice::Color MiniGameResource::GetColorByScore(int score) const {
  for (const ColorPattern& p : listPattern) {
    if (!p.IsStore(score)) continue;
    const float span = static_cast<float>(p.scoreMax - p.scoreMin);
    const float t = span != 0 ? static_cast<float>(score - p.scoreMin) / span : 0.0f;
    return sluice::Lerp(p.colorMin, p.colorMax, t);
  }
  return listPattern.empty() ? sluice::Color{1, 1, 1, 1} : listPattern.back().colorMax;
}

namespace {

// Reads one record through the engine's field reader, so values get the same checks as any content.
template <class Fill>
bool ReadRecord(const json& j, const std::string& where, Fill fill) {
  if (!j.is_object()) {
    LogWarning(where + ": expected an object; left out");
    return false;
  }
  sluice::FieldReader reader(j, nullptr, where, nullptr);
  // Has to run before UnreadFields, which reports what `fill` did not ask for. An unknown field is
  // only logged, while a bad value drops the record.
  fill(reader);
  for (const auto& field : reader.UnreadFields()) LogWarning(where + ": unknown field '" + field + "'");
  if (reader.badCount() > 0) {
    LogWarning(where + ": has bad values; left out");
    return false;
  }
  return true;
}

// Returns a reference into `j` or to the static empty list, so callers can loop without a check;
// `j` must outlive the result.
const json& List(const json& j, const char* name, const std::string& where) {
  static const json empty = json::array();
  if (!j.contains(name)) {
    LogWarning(where + ": no '" + name + "'");
    return empty;
  }
  if (!j[name].is_array()) {
    LogWarning(where + ": '" + name + "' is not a list");
    return empty;
  }
  return j[name];
}

// Templates are looked up by position, so a bad entry becomes an empty string: in ["a", 5, "c"]
// the "c" stays at index 2.
std::vector<std::string> Paths(const json& j, const char* name, const std::string& where) {
  std::vector<std::string> out;
  const json& list = List(j, name, where);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].is_string()) out.push_back(list[i].get<std::string>());
    else {
      LogWarning(where + "." + name + "[" + std::to_string(i) + "]: not a template path; left empty");
      out.emplace_back();
    }
  }
  return out;
}

}  // namespace

MiniGameResource MiniGameResource::FromJson(const json& j, const std::string& where) {
  MiniGameResource r;
  if (!j.is_object()) {
    LogWarning(where + ": not an object; the mini-game has no data");
    return r;
  }
  const json& levels = List(j, "listLevels", where);
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string at = where + ".listLevels[" + std::to_string(i) + "]";
    MiniGameLevelData level;
    // A level that cannot be read stays in the list, empty, so the indices of the others keep their meaning.
    if (levels[i].is_object() && levels[i].contains("listBallDrop") && levels[i]["listBallDrop"].is_array()) {
      const json& drops = levels[i]["listBallDrop"];
      for (size_t k = 0; k < drops.size(); ++k) {
        BallDropData d;
        const bool good = ReadRecord(drops[k], at + ".listBallDrop[" + std::to_string(k) + "]", [&](sluice::FieldReader& f) {
          f.Field("ballSize", d.ballSize, {"LEVEL_1", "LEVEL_2", "LEVEL_3", "LEVEL_4"});
          f.Field("ballHealth", d.ballHealth);
          f.Field("delayBeforeActive", d.delayBeforeActive);
          f.Field("delayTime", d.delayTime);
          f.Field("kind", d.kind, {"CLASSIC", "TRIPLE", "SHIELDED", "BOMBER"});
          f.Field("shield", d.shield);
          f.Field("powerUp", d.powerUp, {"NONE", "SHIELD"});
        });
        // A bad step is dropped together with its delay, and the steps after it move up.
        if (good) level.listBallDrop.push_back(d);
      }
      static const json kNoObstacles = json::array();  // a level may have none
      const json& blocks = levels[i].contains("obstacles") ? List(levels[i], "obstacles", at) : kNoObstacles;
      for (size_t k = 0; k < blocks.size(); ++k) {
        ObstacleData o;
        const bool good = ReadRecord(blocks[k], at + ".obstacles[" + std::to_string(k) + "]", [&](sluice::FieldReader& f) {
          f.Field("x", o.x);
          f.Field("y", o.y);
          f.Field("width", o.width);
          f.Field("height", o.height);
          f.Field("range", o.range);
          f.Field("speed", o.speed);
        });
        if (good && (o.width <= 0 || o.height <= 0)) {
          LogWarning(at + ".obstacles[" + std::to_string(k) + "]: width and height must be above 0; left out");
          continue;
        }
        if (good) level.obstacles.push_back(o);
      }
    } else {
      LogWarning(at + ": expected {\"listBallDrop\": [...]}; the level is empty");
    }
    r.listLevels.push_back(std::move(level));
  }
  const json& sprites = List(j, "listSpriteBall", where);
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Counts the looks accepted, not the entries read, so a bad record does not use up one of the
    // places.
    if (r.listSpriteBall.size() == kMaxBallSprites) {
      LogWarning(where + ".listSpriteBall: only " + std::to_string(kMaxBallSprites) + " ball looks are usable; the rest are left out");
      break;
    }
    BallSprite s;
    if (ReadRecord(sprites[i], where + ".listSpriteBall[" + std::to_string(i) + "]", [&](sluice::FieldReader& f) {
          f.Field("color", s.color);
          f.Field("colorRim", s.colorRim);
        }))
      r.listSpriteBall.push_back(s);
  }
  // One default look keeps the list from being empty, as MiniGameManager draws a random index from
  // its size.
  if (r.listSpriteBall.empty()) r.listSpriteBall.push_back({});
  r.prefabBallObstacle = Paths(j, "prefabBallObstacle", where);
  if (r.prefabBallObstacle.size() != kBallSizeCount)
    LogWarning(where + ": prefabBallObstacle names " + std::to_string(r.prefabBallObstacle.size()) + " templates, one per size (4) is expected");
  r.prefabFX = Paths(j, "prefabFX", where);
  if (j.contains("shadowObject") && j["shadowObject"].is_string()) r.shadowObject = j["shadowObject"].get<std::string>();
  else LogWarning(where + ": no shadowObject template path");
  // Only levels with bombers, power-ups or blocks need these; a missing one is logged when it is wanted.
  for (auto [name, path] : {std::pair{"bomb", &r.bomb}, std::pair{"powerUp", &r.powerUp}, std::pair{"obstacle", &r.obstacle}}) {
    if (!j.contains(name)) continue;
    if (j[name].is_string()) *path = j[name].get<std::string>();
    else LogWarning(where + ": '" + name + "' is not a template path");
  }
  static const json kNone = json::array();  // the list is optional
  const json& prewarm = j.contains("prewarmEffects") ? List(j, "prewarmEffects", where) : kNone;
  for (size_t i = 0; i < prewarm.size(); ++i) {
    const json& n = prewarm[i];
    // Read as 64 bits so that a large number fails the range test instead of wrapping into it when
    // cut to int.
    const bool good = n.is_number_integer() && n.get<int64_t>() >= 0 && n.get<int64_t>() <= 64;
    if (!good)
      LogWarning(where + ".prewarmEffects[" + std::to_string(i) + "]: expected a whole number from 0 to 64; " +
                 std::to_string(kDefaultPrewarmEffects) + " used");
    // A bad entry still takes its slot: [2, -1, 5] becomes 2, 3, 5, so the last count stays with
    // effect 2.
    r.prewarmEffects.push_back(good ? n.get<int>() : kDefaultPrewarmEffects);
  }
  // The ramps keep the order of the asset, which decides between overlapping ranges in
  // GetColorByScore.
  const json& patterns = List(j, "listPattern", where);
  for (size_t i = 0; i < patterns.size(); ++i) {
    ColorPattern p;
    if (ReadRecord(patterns[i], where + ".listPattern[" + std::to_string(i) + "]", [&](sluice::FieldReader& f) {
          f.Field("colorMin", p.colorMin);
          f.Field("colorMax", p.colorMax);
          f.Field("scoreMin", p.scoreMin);
          f.Field("scoreMax", p.scoreMax);
        }))
      r.listPattern.push_back(p);
  }
  return r;
}
