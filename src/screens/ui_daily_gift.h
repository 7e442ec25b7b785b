// The daily gift: a calendar of rewards, one claim per calendar day of the player's clock, in list order, and
// never again for a day at or before the last claimed one.
// The day of the last claim is stored as a packed date under "KEY_DAILY_DAY_COUNTER". Once every day of the
// list has been claimed, the next day starts the list over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/packed_date.h"
#include "core/player_pref_manager.h"
#include "engine/anim/tween.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;
class SkinReveal;
struct DailyGiftData;

// The day pictures, indexed like the days: content templates drawn into each day's picture slot.
struct DailyResource {
  std::vector<std::string> listAvatarDailyGift;
};

// One day on the gift layer.
class DailyGiftElement : public sluice::Component {
 public:
  sluice::Ref<sluice::UIText> txtDayText;
  sluice::Ref<sluice::GameObject> imgAvatar;  // the picture is built inside this object
  sluice::Ref<sluice::UIText> txtValue;
  sluice::Ref<sluice::GameObject> objHiden;
  sluice::Ref<sluice::GameObject> objMark;
  sluice::Ref<sluice::GameObject> objExclamation;
  sluice::Ref<sluice::GameObject> objClaimedToday;  // stamp on the day claimed today

  void SetBaseData(const std::string& day, const std::string& avatar, const std::string& valueContent);
  void SetStateDailyGift(bool isReceived, bool isTodayGift, bool isReceivedToDay);
  void SetClaimedToday(bool claimedToday);
  void Deserialize(sluice::FieldReader& reader) override;
};

class UI_DailyGift : public AbsUICanvas {
 public:
  static inline const std::string& kDayCounterKey = PlayerPrefManager::keyDailyDayCounter;

  DailyResource dailyResource;
  std::string dailyGiftElement;     // template of an ordinary day
  std::string dailyGiftBigElement;  // template of the last day
  std::vector<DailyGiftElement*> listDailyGift;
  std::vector<sluice::Ref<sluice::GameObject>> listPosition;
  sluice::Ref<sluice::UIButton> btnClose;
  sluice::Ref<sluice::UIButton> btnClaim;
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;
  sluice::Ref<SkinReveal> reveal;  // a character won here is revealed before the prompt that names it
  sluice::TweenHandle tweenButtonClaim;
  // In the claim button's place once today's gift is taken: the time left until the next one.
  sluice::Ref<sluice::GameObject> objNextGift;
  sluice::Ref<sluice::UIText> txtNextGift;

  // Today's gift (by the player's local clock) can no longer be claimed: the last claim was today, or on a
  // later day than the clock now shows.
  static bool IsReceivedGiftToday();
  // Seconds from the local moment `now` until the next gift: the local midnight that ends the later of
  // today and the day of the last claim.
  static int64_t SecondsToNextGift(const LocalDateTime& now, const LocalDateTime& claimed);
  // "Next gift in 5h 12m", minutes rounded up so it never reads 0m while a gift is still to come.
  static std::string NextGiftText(int64_t seconds);

  void StartLayer() override;
  void ShowLayer() override;
  void OnClickClaim();
  void UpdateState();
  // Keeps the countdown live, and offers the new day's gift once it comes while the layer is open.
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  // The index of the day to offer: the stored one, or the list's start once every day was claimed.
  int DayToOffer(int stored, bool receivedToday) const;
  void ShowNextGift();
  std::string nextGiftShown_;
};
