// The in-memory profile record, loaded once from the preference store.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/skin_inventory.h"
#include "core/user_data_simple.h"

// Holds the profile values that the game reads while it runs, filled by LoadData.
// UserProfileController changes these fields and writes the same values to the store, so both
// sides have to be kept in step.
class DataShopController;
struct ShopDataSkin;

class DataPlayer {
 public:
  int32_t diamond = 0;
  int32_t dayPlay = 0;
  int32_t indexDayDailyGift = 0;
  int32_t currentChooseSkinIndex = 0;
  int32_t currentLevel = 0;
  int32_t lastLevelReached = 0;
  bool isPlayedTutorial = false;
  int32_t timePlaySavedInSecond = 0;
  std::vector<bool> listLevelPlayed;
  std::vector<bool> listLevelWon;
  std::map<int, int> bestStars;  // stage index -> the most stars it was won with; stages never won are absent
  std::vector<SkinInventory> listSkinInventory;
  bool isOnMusic = true;
  bool isOnSound = true;

  // Length of both level lists, so valid level indexes are 0..99.
  static constexpr int kLevelFlags = 100;

  void LoadData(const DataShopController& dataShop);
  void GetDataSimpleUser();
  void GetSetting();
  void GetdataListSkin(const std::vector<ShopDataSkin>& listShopData);
  void GetDataListLevelPlayed(int amountLevel);
  void GetDataBestStars(int amountStage);
  void SetSettingMusic(TypeSettingMusic type);
  void SetSettingSound(TypeSettingMusic type);
  bool IsOnMusic() const { return isOnMusic; }
  bool IsOnSound() const { return isOnSound; }
};
