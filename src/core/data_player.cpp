#include "core/data_player.h"

#include "core/player_pref_manager.h"
#include "economy/data_shop_controller.h"

void DataPlayer::LoadData(const DataShopController& dataShop) {
  GetDataSimpleUser();
  GetSetting();
  GetdataListSkin(dataShop.listDataSkin);
  GetDataListLevelPlayed(kLevelFlags);
}

void DataPlayer::GetDataSimpleUser() {
  diamond = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::DIAMOND, 0);
  dayPlay = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::DAY_PLAY, 0);
  indexDayDailyGift = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::INDEX_DAILY_GIFT, 0);
  currentChooseSkinIndex = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX, 0);
  currentLevel = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::CURRENT_LEVEL, 0);
  lastLevelReached = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::LAST_LEVEL_REACHED, 0);
  isPlayedTutorial = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::IS_WATCHED_TUTORIAL, 0) == 1;
  timePlaySavedInSecond = PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE::TIME_PLAY_SAVED, 0);
}

void DataPlayer::GetSetting() {
  isOnMusic = PlayerPrefManager::GetSettingOnMusic() == static_cast<int>(TypeSettingMusic::ON);
  isOnSound = PlayerPrefManager::GetSettingOnSound() == static_cast<int>(TypeSettingMusic::ON);
}

void DataPlayer::GetdataListSkin(const std::vector<ShopDataSkin>& listShopData) {
  for (const auto& skin : listShopData) {
    SkinInventory entry;
    entry.id = skin.id;
    entry.AddQuantity(PlayerPrefManager::GetQuantitySkin(skin.id, 0));
    listSkinInventory.push_back(entry);
  }
}

void DataPlayer::GetDataListLevelPlayed(int amountLevel) {
  for (int i = 0; i < amountLevel; ++i) {
    listLevelPlayed.push_back(PlayerPrefManager::GetStateLevelPlayed(i, 0));
    listLevelWon.push_back(PlayerPrefManager::GetStateLevelWon(i, 0));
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
