// The daily gift: a calendar of rewards, one claim per calendar day of the player's clock, in list order, and
// never again for a day at or before the last claimed one.
// The day of the last claim is stored as a packed date under "KEY_DAILY_DAY_COUNTER". Once every day of the
// list has been claimed, the next day starts the list over.
#pragma once

#include <string>
#include <vector>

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

  void SetBaseData(const std::string& day, const std::string& avatar, const std::string& valueContent);
  void SetStateDailyGift(bool isReceived, bool isTodayGift, bool isReceivedToDay);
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

  // Today's gift (by the player's local clock) can no longer be claimed: the last claim was today, or on a
  // later day than the clock now shows.
  static bool IsReceivedGiftToday();

  void StartLayer() override;
  void ShowLayer() override;
  void OnClickClaim();
  void UpdateState();
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  // The index of the day to offer: the stored one, or the list's start once every day was claimed.
  int DayToOffer(int stored, bool receivedToday) const;
};
