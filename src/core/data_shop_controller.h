// The economy data asset: daily-gift days, skins and their prices, and the stage catalogue.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/stage_data.h"
#include "core/user_data_simple.h"

struct AbsShopData {
  int32_t id = 0;
  std::string nameItem;
  std::string description;
};

struct ShopDataSkin : AbsShopData {};

enum class RewardType : int32_t { BASE_DATA = 0, CHARACTER = 1 };

struct RewardData {
  RewardType rewardType = RewardType::BASE_DATA;
  USER_DATA_SIMPLE IndexReward = USER_DATA_SIMPLE::DIAMOND;
  int32_t amount = 0;
};

struct DailyGiftData {
  RewardData rewardData;
};

class DataShopController {
 public:
  std::vector<DailyGiftData> listGiftData;
  std::vector<ShopDataSkin> listDataSkin;
  std::vector<int32_t> listPriceSkin;
  std::vector<StageData> listDataStage;

  // Reads the asset from content; bad entries are skipped with a log line.
  static DataShopController FromJson(const nlohmann::json& json, const std::string& where);
  // Lays out the catalogue: every fifth stage is a mini-game level, the rest pin-pulling levels in order.
  void Test();
};
