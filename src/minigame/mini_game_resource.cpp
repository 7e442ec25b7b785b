#include "minigame/mini_game_resource.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/field_reader.h"

using nlohmann::json;
using sluice::LogWarning;

const char* ToString(BALL_SIZE_LEVEL size) {
  switch (size) {
    case BALL_SIZE_LEVEL::LEVEL_1: return "LEVEL_1";
    case BALL_SIZE_LEVEL::LEVEL_2: return "LEVEL_2";
    case BALL_SIZE_LEVEL::LEVEL_3: return "LEVEL_3";
    case BALL_SIZE_LEVEL::LEVEL_4: return "LEVEL_4";
  }
  return "?";
}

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
  fill(reader);
  for (const auto& field : reader.UnreadFields()) LogWarning(where + ": unknown field '" + field + "'");
  if (reader.badCount() > 0) {
    LogWarning(where + ": has bad values; left out");
    return false;
  }
  return true;
}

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
        });
        if (good) level.listBallDrop.push_back(d);
      }
    } else {
      LogWarning(at + ": expected {\"listBallDrop\": [...]}; the level is empty");
    }
    r.listLevels.push_back(std::move(level));
  }
  const json& sprites = List(j, "listSpriteBall", where);
  for (size_t i = 0; i < sprites.size(); ++i) {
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
  if (r.listSpriteBall.empty()) r.listSpriteBall.push_back({});
  r.prefabBallObstacle = Paths(j, "prefabBallObstacle", where);
  if (r.prefabBallObstacle.size() != kBallSizeCount)
    LogWarning(where + ": prefabBallObstacle names " + std::to_string(r.prefabBallObstacle.size()) + " templates, one per size (4) is expected");
  r.prefabFX = Paths(j, "prefabFX", where);
  if (j.contains("shadowObject") && j["shadowObject"].is_string()) r.shadowObject = j["shadowObject"].get<std::string>();
  else LogWarning(where + ": no shadowObject template path");
  static const json kNone = json::array();  // the list is optional
  const json& prewarm = j.contains("prewarmEffects") ? List(j, "prewarmEffects", where) : kNone;
  for (size_t i = 0; i < prewarm.size(); ++i) {
    const json& n = prewarm[i];
    const bool good = n.is_number_integer() && n.get<int64_t>() >= 0 && n.get<int64_t>() <= 64;
    if (!good)
      LogWarning(where + ".prewarmEffects[" + std::to_string(i) + "]: expected a whole number from 0 to 64; " +
                 std::to_string(kDefaultPrewarmEffects) + " used");
    r.prewarmEffects.push_back(good ? n.get<int>() : kDefaultPrewarmEffects);
  }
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
