#include "flow/ledger.h"

#include <vector>

#include "core/data_config.h"
#include "core/data_shop_controller.h"
#include "core/packed_date.h"
#include "core/player_pref_manager.h"
#include "core/user_profile_controller.h"
#include "engine/base/random.h"
#include "engine/prefs/player_prefs.h"
#include "sound/audio_assistant.h"

namespace Ledger {

void StepStage(const GameServices& services) {
  UserProfileController* profile = services.profile;
  if (!profile || !services.catalogue) return;
  const auto together = sluice::PlayerPrefs::Transaction();  // the stage reached and the stage to play
  const int amount = static_cast<int>(services.catalogue->listDataStage.size());
  int next = 0;
  if (profile->dataPlayer.lastLevelReached < amount) {
    next = profile->dataPlayer.lastLevelReached + 1;
    profile->UpdateLastLevelReached(next);
  }
  if (profile->dataPlayer.lastLevelReached >= amount) next = sluice::Random::Gameplay().Range(0, amount);
  profile->UpdateBaseItem(USER_DATA_SIMPLE::CURRENT_LEVEL, next);
}

void PayLevelWin(const GameServices& services, int stage, int stars) {
  const auto together = sluice::PlayerPrefs::Transaction();  // the bonus, the stars and the stage step
  if (services.profile) {
    services.profile->UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, DataConfig::AMOUNT_DIAMOND_BONUS_1_LVL);
    services.profile->RecordStars(stage, stars);
  }
  StepStage(services);
}

void PayVideoReward(const GameServices& services, int gems) {
  if (services.profile) services.profile->UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, gems);
}

bool PaySkip(const GameServices& services) {
  UserProfileController* profile = services.profile;
  if (!profile || profile->dataPlayer.diamond < DataConfig::AMOUNT_DIAMOND_TO_SKIP_LVL) return false;
  const auto together = sluice::PlayerPrefs::Transaction();  // the price and the stage step it bought
  profile->UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, -DataConfig::AMOUNT_DIAMOND_TO_SKIP_LVL);
  StepStage(services);
  return true;
}

namespace {
// One of the skins still locked, drawn at random; null when every skin is owned.
const ShopDataSkin* DrawLockedSkin(const GameServices& services) {
  std::vector<const ShopDataSkin*> locked;
  for (const ShopDataSkin& skin : services.catalogue->listDataSkin)
    if (!services.profile->IsUnlockThisSkin(skin.id)) locked.push_back(&skin);
  if (locked.empty()) return nullptr;
  return locked[sluice::Random::Gameplay().Range(0, static_cast<int>(locked.size()))];
}
}  // namespace

std::optional<int> NextSkinPrice(const GameServices& services) {
  if (!services.profile || !services.catalogue) return std::nullopt;
  const auto& prices = services.catalogue->listPriceSkin;
  const int owned = services.profile->GetAmountSkinUnlocked();
  if (owned < 1 || owned - 1 >= static_cast<int>(prices.size())) return std::nullopt;
  return prices[owned - 1];
}

const ShopDataSkin* BuyRandomSkin(const GameServices& services) {
  const std::optional<int> price = NextSkinPrice(services);
  UserProfileController* profile = services.profile;
  if (!price || profile->dataPlayer.diamond < *price) return nullptr;
  const ShopDataSkin* skin = DrawLockedSkin(services);
  if (!skin) return nullptr;
  const auto together = sluice::PlayerPrefs::Transaction();  // the price and the skin it bought
  profile->UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, -*price);
  profile->UnlockSkin(skin->id);
  AudioAssistant::Shot(NameSound::GROW_UP);
  return skin;
}

// A character day gives one of the skins still locked (worn at once, as any unlock); with every skin owned
// it gives the day's gems instead, so the day is never empty.
std::optional<GiftClaim> ClaimDailyGift(const GameServices& services, int day, const LocalDateTime& now,
                                        int offsetSeconds) {
  UserProfileController* profile = services.profile;
  if (!profile || !services.catalogue) return std::nullopt;
  const auto& days = services.catalogue->listGiftData;
  if (day < 0 || day >= static_cast<int>(days.size())) return std::nullopt;
  // The gift, the next day's index and the claim's date are one event: a kill leaves all or none of them.
  const auto together = sluice::PlayerPrefs::Transaction();
  GiftClaim claim;
  const RewardData& reward = days[day].rewardData;
  if (reward.rewardType == RewardType::BASE_DATA) {
    profile->UpdateBaseItem(reward.IndexReward, reward.amount);
    if (reward.IndexReward == USER_DATA_SIMPLE::DIAMOND) claim.gems = reward.amount;
  } else if ((claim.skin = DrawLockedSkin(services))) {
    profile->UnlockSkin(claim.skin->id);
    AudioAssistant::Shot(NameSound::GROW_UP);
  } else {
    profile->UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, reward.amount);
    claim.gems = reward.amount;
  }
  profile->UpdateBaseItem(USER_DATA_SIMPLE::INDEX_DAILY_GIFT, day + 1);
  sluice::PlayerPrefs::SetString(PlayerPrefManager::keyDailyDayCounter, PackedDate::Pack(now, offsetSeconds));
  return claim;
}

}  // namespace Ledger
