/*
 * Turns the shop JSON into typed lists, and can also lay out the stage list by formula. FromJson
 * reads four lists in turn; one that is missing or not an array counts as empty, so the others
 * still load. Entries keep their order from the JSON.
 */
#include "core/data_shop_controller.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace {
std::string TextOr(const nlohmann::json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
// A number that does not fit 32 bits is refused with a log line and reads as `unfit`: wrapped, 4294967296
// would read as 0.
int IntOr(const nlohmann::json& j, const char* key, int fallback, int unfit) {
  // A missing key or a value that is not an integer takes the fallback without a log line; only a
  // number too large or too small is reported.
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return fallback;
  const nlohmann::json& value = j[key];
  // The unsigned case is tested apart because a huge value read as signed would wrap:
  // 18446744073709551615 would become -1 and seem to fit.
  const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                               : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
  if (fits) return value.get<int>();
  sluice::LogWarning(std::string("shop data: '") + key + "' " + value.dump() + " does not fit 32 bits; " +
                     std::to_string(unfit) + " used");
  return unfit;
}
int IntOr(const nlohmann::json& j, const char* key, int fallback) { return IntOr(j, key, fallback, fallback); }
}  // namespace

DataShopController DataShopController::FromJson(const nlohmann::json& json, const std::string& where) {
  DataShopController data;
  auto list = [&](const char* key) -> const nlohmann::json& {
    // Static because the lambda returns a reference, which the loops below still walk after the
    // call has ended.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!json.is_object() || !json.contains(key)) return empty;
    if (!json[key].is_array()) {
      sluice::LogWarning(where + ": '" + key + "' must be a list; ignored");
      return empty;
    }
    return json[key];
  };
  for (const auto& g : list("listGiftData")) {
    // The reward may sit under rewardData or directly in the entry. An entry that is not an object
    // still adds a day with amount 0, so later days keep their positions.
    const auto& r = g.is_object() && g.contains("rewardData") ? g["rewardData"] : g;
    DailyGiftData day;
    day.rewardData.rewardType = static_cast<RewardType>(IntOr(r, "rewardType", 0));
    day.rewardData.IndexReward = static_cast<USER_DATA_SIMPLE>(IntOr(r, "IndexReward", 1));
    day.rewardData.amount = IntOr(r, "amount", 0);
    data.listGiftData.push_back(day);
  }
  for (const auto& s : list("listDataSkin")) {
    if (!s.is_object() || !s.contains("id") || !s["id"].is_number_integer()) {
      sluice::LogWarning(where + ": a skin without an id; skipped");
      continue;
    }
    ShopDataSkin skin;
    skin.id = s["id"].get<int>();
    skin.nameItem = TextOr(s, "nameItem");
    skin.description = TextOr(s, "description");
    data.listDataSkin.push_back(skin);
  }
  for (const auto& p : list("listPriceSkin")) {
    if (p.is_number_integer()) data.listPriceSkin.push_back(p.get<int>());
    else sluice::LogWarning(where + ": a skin price that is not a whole number; skipped");
  }
  for (const auto& s : list("listDataStage")) {
    const int type = IntOr(s, "stageType", -1);
    // An unknown type is logged but the stage is kept, since dropping it would shift the index of
    // every later stage, and stars are stored by that index.
    if (type != 0 && type != 1) sluice::LogWarning(where + ": a stage of unknown type " + std::to_string(type));
    // A missing level number reads as 0, but one that does not fit 32 bits reads as -1, so it
    // cannot pass for level 0.
    data.listDataStage.push_back({static_cast<StageData::StageType>(type), IntOr(s, "indexLevelToLoad", 0, -1)});
  }
  return data;
}

// Overwrites the entries in place and leaves the length alone, so an empty catalogue stays empty.
void DataShopController::Test() {
  int tugline = 0;
  for (size_t i = 0; i < listDataStage.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    // Positions count from 1: the 5th stage gets Ball_Blast level 0 and the 10th level 1. The
    // Tugline counter moves only on the other stages, so positions 1 to 4 get 0 to 3 and position
    // 6 gets 4.
    if (p % 5 == 0) listDataStage[i] = {StageData::StageType::Ball_Blast, p / 5 - 1};
    else listDataStage[i] = {StageData::StageType::Tugline, tugline++};
  }
}
