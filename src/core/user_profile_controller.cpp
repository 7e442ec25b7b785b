/*
 * Keeps the player's profile in step between the in-memory dataPlayer, the listeners on the event
 * hub and the preference store. Init has to run first: it takes the hub and fills dataPlayer from
 * the store. Changes made through UpdateBaseItem or UpdateLastLevelReached reach all three, while
 * stars, the played and won flags and SetPlayedTutorial skip the hub. Level setters check their
 * index before touching anything, so a refused call leaves both record and store as they were.
 */
#include "core/user_profile_controller.h"

#include "core/data_config.h"
#include "core/data_shop_controller.h"
#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/player_pref_manager.h"
#include "core/utils.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

using sluice::PlayerPrefs;

// The flag is set before loading, so a repeated call returns at once and cannot load over changes
// made since.
void UserProfileController::Init(const GameServices& services) {
  if (isInit) return;
  isInit = true;
  dataController = services.director;
  events_ = services.events;
  LoadProfile(services.catalogue);
}

void UserProfileController::LoadProfile(const DataShopController* catalogue) {
  // The wipe comes first, so the first-time check below finds no marker and sets up a fresh
  // profile.
  if (isRemoveDataTest) PlayerPrefs::DeleteAll();
  if (isInitDataTest) {
    idUser = "000000001";
    nameUser = "Test Player";
    // This goes to the store alone; LoadData at the end brings it into dataPlayer.
    PlayerPrefManager::SetDataUserSimple(USER_DATA_SIMPLE::DIAMOND, 10000);
  }
  if (IsFirstTimePlayGame()) {
    const auto together = PlayerPrefs::Transaction();  // the first skin and the marker that it was given
    SetUpDataFirstTime();
    MarkAsNotFirstTime();
  } else {
    // The hook where a future data version converts stored values.
    for (const auto& version : DataConfig::UPDATE_VERSION_NEED_CHANGE)
      if (PlayerPrefManager::IsFirstTimeUpdate(version)) PlayerPrefManager::MarkAsNotFirstTimeUpdate(version);
  }
  // Takes the place of a null catalogue; being static, it outlives the call.
  static const DataShopController empty;
  // Loading comes last so that the record picks up what the steps above stored.
  dataPlayer.LoadData(catalogue ? *catalogue : empty);
}

bool UserProfileController::IsFirstTimePlayGame() const {
  return PlayerPrefs::GetInt(PlayerPrefManager::keyFirstTimePlay, 0) == 0;
}

void UserProfileController::MarkAsNotFirstTime() {
  PlayerPrefs::SetInt(PlayerPrefManager::keyFirstTimePlay, 1);
  // A new profile has nothing to convert, so the listed versions are marked as handled from the
  // start.
  for (const auto& version : DataConfig::UPDATE_VERSION_NEED_CHANGE) PlayerPrefManager::MarkAsNotFirstTimeUpdate(version);
}

void UserProfileController::SetUpDataFirstTime() {
  PlayerPrefManager::SetQuantitySkin(100, 1);
  PlayerPrefManager::SetDataUserSimple(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX, 0);
}

void UserProfileController::Notify(USER_DATA_SIMPLE type) {
  if (!events_) return;
  auto& hub = events_->SendUpdateBaseDataUser;
  if (!hub.Empty()) hub.Invoke(type);
}

// Counters add `quantity` with saturation, while the current level, skin index and gift day are
// replaced by it. With 50 diamonds, a quantity of -20 leaves 30; with current level 5, a quantity
// of 7 gives 7.
void UserProfileController::UpdateBaseItem(USER_DATA_SIMPLE rewardType, int quantity) {
  DataPlayer& d = dataPlayer;
  auto add = [quantity](int32_t& field) { return field = Utils::AddSaturated(field, quantity); };
  int value = 0;
  switch (rewardType) {
    case USER_DATA_SIMPLE::DIAMOND: value = add(d.diamond); break;
    case USER_DATA_SIMPLE::DAY_PLAY: value = add(d.dayPlay); break;
    // Play time accumulates across sessions (see OnApplicationQuit).
    case USER_DATA_SIMPLE::TIME_PLAY_SAVED: value = add(d.timePlaySavedInSecond); break;
    case USER_DATA_SIMPLE::IS_WATCHED_TUTORIAL:
      d.isPlayedTutorial = true;
      value = 1;
      break;
    case USER_DATA_SIMPLE::LAST_LEVEL_REACHED: value = add(d.lastLevelReached); break;
    case USER_DATA_SIMPLE::CURRENT_LEVEL: value = d.currentLevel = quantity; break;
    case USER_DATA_SIMPLE::CURRENT_SKIN_INDEX: value = d.currentChooseSkinIndex = quantity; break;
    case USER_DATA_SIMPLE::INDEX_DAILY_GIFT: value = d.indexDayDailyGift = quantity; break;
  }
  // Listeners run before the store is written: during the call dataPlayer holds the new value and
  // the store still the old one.
  Notify(rewardType);
  PlayerPrefManager::SetDataUserSimple(rewardType, value);
}

// Diamonds are the one type answered here; the others read as 0 whatever the record holds.
int UserProfileController::GetBaseItem(USER_DATA_SIMPLE type) const {
  return type == USER_DATA_SIMPLE::DIAMOND ? dataPlayer.diamond : 0;
}

void UserProfileController::UpdateLastLevelReached(int index) {
  // The level reached can't go down; an equal index passes and is announced and stored again.
  if (index < dataPlayer.lastLevelReached) return;
  dataPlayer.lastLevelReached = index;
  Notify(USER_DATA_SIMPLE::LAST_LEVEL_REACHED);
  PlayerPrefManager::SetDataUserSimple(USER_DATA_SIMPLE::LAST_LEVEL_REACHED, index);
}

// The pointer leads into listSkinInventory, so use it before that list changes.
SkinInventory* UserProfileController::GetSkinInventory(int id) {
  for (auto& entry : dataPlayer.listSkinInventory)
    if (entry.id == id) return &entry;
  return nullptr;
}

bool UserProfileController::IsUnlockThisSkin(int id) {
  const SkinInventory* entry = GetSkinInventory(id);
  return entry && entry->quantity > 0;
}

void UserProfileController::UnlockSkin(int id) {
  // Both lookups happen before any change, so an id missing from either one unlocks nothing.
  auto index = DataConfig::HASH_ID_SKIN.find(id);
  SkinInventory* entry = GetSkinInventory(id);
  if (!entry || index == DataConfig::HASH_ID_SKIN.end()) {
    sluice::LogWarning("profile: no skin with id " + std::to_string(id) + "; nothing unlocked");
    return;
  }
  const auto together = PlayerPrefs::Transaction();  // owned and worn
  entry->quantity = 1;
  PlayerPrefManager::SetQuantitySkin(id, 1);
  // What is worn is stored as the skin's index from HASH_ID_SKIN, not as its id.
  UpdateBaseItem(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX, index->second);
}

int UserProfileController::GetAmountSkinUnlocked() {
  int count = 0;
  for (const auto& entry : dataPlayer.listSkinInventory)
    if (IsUnlockThisSkin(entry.id)) ++count;
  return count;
}

void UserProfileController::SetPlayedTutorial() {
  dataPlayer.isPlayedTutorial = true;
  PlayerPrefManager::SetDataUserSimple(USER_DATA_SIMPLE::IS_WATCHED_TUTORIAL, 1);
}

void UserProfileController::SetLevelPlayed(int index) {
  if (index < 0 || index >= static_cast<int>(dataPlayer.listLevelPlayed.size())) {
    sluice::LogWarning("profile: level index " + std::to_string(index) + " has no played flag");
    return;
  }
  dataPlayer.listLevelPlayed[index] = true;
  PlayerPrefManager::SetStateLevelPlayed(index);
}

void UserProfileController::SetLevelWonFirstTime(int index) {
  if (index < 0 || index >= static_cast<int>(dataPlayer.listLevelWon.size())) {
    sluice::LogWarning("profile: level index " + std::to_string(index) + " has no won flag");
    return;
  }
  dataPlayer.listLevelWon[index] = true;
  PlayerPrefManager::SetStateLevelWon(index);
}

void UserProfileController::RecordStars(int index, int stars) {
  if (index < 0 || stars < 1 || stars > 3) {
    sluice::LogWarning("profile: " + std::to_string(stars) + " stars for stage " + std::to_string(index) + " not kept");
    return;
  }
  // An equal result writes nothing: with 2 stored, another 2 is dropped and a 3 replaces it.
  if (stars <= BestStars(index)) return;
  dataPlayer.bestStars[index] = stars;
  PlayerPrefManager::SetLevelStars(index, stars);
}

int UserProfileController::BestStars(int index) const {
  // Uses find rather than [] so that asking about an unplayed stage adds no entry.
  const auto found = dataPlayer.bestStars.find(index);
  return found == dataPlayer.bestStars.end() ? 0 : found->second;
}

// The clock's value is added to the saved total, with fractions dropped (59.9 counts as 59), so
// this should run once per process.
void UserProfileController::OnApplicationQuit() {
  // The frame clock: real time in a window, and repeatable in a headless run.
  UpdateBaseItem(USER_DATA_SIMPLE::TIME_PLAY_SAVED, static_cast<int>(engine().time.unscaledTime));
}

void UserProfileController::Deserialize(sluice::FieldReader& r) {
  r.Field("isRemoveDataTest", isRemoveDataTest);
  r.Field("isInitDataTest", isInitDataTest);
}
