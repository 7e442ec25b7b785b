#include "core/data_player.h"

#include <limits>

#include "core/data_config.h"
#include "core/data_shop_controller.h"
#include "core/player_pref_manager.h"
#include "engine/base/log.h"

namespace {
// Reads one simple value, each of which is a count or an index. A stored value outside 0..high (a damaged or
// hand-edited store) is logged and repaired to 0, in memory and in the store; the rest of the profile loads
// as it was.
int32_t ReadInRange(USER_DATA_SIMPLE type, int32_t high = std::numeric_limits<int32_t>::max()) {
  // A missing key reads as 0, which is in range, so a fresh profile logs nothing.
  const int32_t value = PlayerPrefManager::GetDataUserSimple(type, 0);
  if (value >= 0 && value <= high) return value;
  sluice::LogWarning("profile: stored " + ToString(type) + " " + std::to_string(value) + " is outside 0.." +
                     std::to_string(high) + "; repaired to 0");
  // Written back so that the next load finds 0 and does not warn again.
  PlayerPrefManager::SetDataUserSimple(type, 0);
  return 0;
}
}  // namespace

void DataPlayer::LoadData(const DataShopController& dataShop) {
  GetDataSimpleUser();
  GetSetting();
  GetdataListSkin(dataShop.listDataSkin);
  GetDataListLevelPlayed(kLevelFlags);
  GetDataBestStars(static_cast<int>(dataShop.listDataStage.size()));
}

void DataPlayer::GetDataSimpleUser() {
  // The table's 15 skins give an upper bound of 14; a stored 15 is repaired to 0, the first skin.
  const int32_t lastSkinIndex = static_cast<int32_t>(DataConfig::HASH_ID_SKIN.size()) - 1;
  diamond = ReadInRange(USER_DATA_SIMPLE::DIAMOND);
  dayPlay = ReadInRange(USER_DATA_SIMPLE::DAY_PLAY);
  indexDayDailyGift = ReadInRange(USER_DATA_SIMPLE::INDEX_DAILY_GIFT);
  currentChooseSkinIndex = ReadInRange(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX, lastSkinIndex);
  currentLevel = ReadInRange(USER_DATA_SIMPLE::CURRENT_LEVEL);
  lastLevelReached = ReadInRange(USER_DATA_SIMPLE::LAST_LEVEL_REACHED);
  // Exactly 1 means played and any other number means not played, so this value needs no repair.
  isPlayedTutorial = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::IS_WATCHED_TUTORIAL, 0) == 1;
  timePlaySavedInSecond = ReadInRange(USER_DATA_SIMPLE::TIME_PLAY_SAVED);
}

void DataPlayer::GetSetting() {
  // PlayerPrefManager reads an absent setting as 0, which is ON, so music and sound start switched
  // on.
  isOnMusic = PlayerPrefManager::GetSettingOnMusic() == static_cast<int>(TypeSettingMusic::ON);
  isOnSound = PlayerPrefManager::GetSettingOnSound() == static_cast<int>(TypeSettingMusic::ON);
}

void DataPlayer::GetdataListSkin(const std::vector<ShopDataSkin>& listShopData) {
  for (const auto& skin : listShopData) {
    SkinInventory entry;
    entry.id = skin.id;
    // A new entry holds 0, so adding the stored amount sets it. Skins not owned get an entry too,
    // with quantity 0, which lets UnlockSkin find them later.
    entry.AddQuantity(PlayerPrefManager::GetQuantitySkin(skin.id, 0));
    listSkinInventory.push_back(entry);
  }
}

void DataPlayer::GetDataListLevelPlayed(int amountLevel) {
  // The position in both lists is the level index used in the stored key, so the order of pushes
  // matters.
  for (int i = 0; i < amountLevel; ++i) {
    listLevelPlayed.push_back(PlayerPrefManager::GetStateLevelPlayed(i, 0));
    listLevelWon.push_back(PlayerPrefManager::GetStateLevelWon(i, 0));
  }
}

// A stored count outside 1..3 (a damaged or hand-edited store) is logged and left out; the next win there
// stores its own stars over it.
void DataPlayer::GetDataBestStars(int amountStage) {
  bestStars.clear();
  for (int i = 0; i < amountStage; ++i) {
    const int stars = PlayerPrefManager::GetLevelStars(i);
    if (stars == 0) continue;
    if (stars < 1 || stars > 3) {
      sluice::LogWarning("profile: stored stars " + std::to_string(stars) + " of stage " + std::to_string(i) +
                         " are outside 1..3; left out");
      continue;
    }
    bestStars[i] = stars;
  }
}

void DataPlayer::SetSettingMusic(TypeSettingMusic type) {
  isOnMusic = type == TypeSettingMusic::ON;
  PlayerPrefManager::SetSettingMusic(type);
}

void DataPlayer::SetSettingSound(TypeSettingMusic type) {
  isOnSound = type == TypeSettingMusic::ON;
  PlayerPrefManager::SetSettingSound(type);
}
