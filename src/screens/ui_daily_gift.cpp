/*
 * Builds the calendar of daily gifts, decides from the player's local date whether one is on
 * offer, and has it paid on a press. StartLayer creates the day elements once; UpdateState then
 * derives their look, the claim button and the countdown from two stored facts, the profile's day
 * index and the packed date of the last claim. OnClickClaim checks the same facts, leaves the
 * payment to the ledger and calls UpdateState again. While the countdown is visible, Update keeps
 * its text current and switches back to the offer when a new day arrives.
 */
#include "screens/ui_daily_gift.h"

#include <algorithm>
#include <ctime>
#include <tuple>

#include "core/packed_date.h"
#include "core/skin_name.h"
#include "core/user_profile_controller.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "flow/data_manager.h"
#include "flow/ledger.h"
#include "screens/skin_reveal.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/gem_flight.h"
#include "ui/ui_canvas_popup.h"

namespace {

// The player's local date and time now, and the zone's offset at that moment.
LocalDateTime LocalNow(int* offsetSeconds) {
  const std::time_t now = std::chrono::system_clock::to_time_t(sluice::Clock::Now());
  std::tm local{};
  localtime_r(&now, &local);
  *offsetSeconds = SystemZoneOffset(static_cast<int64_t>(now));
  // std::tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 become year 2000
  // and month 1. The day of the month already starts at 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// A reference that resolves to nothing is skipped, so a day template may leave out any of its
// marks.
void SetShown(const sluice::Ref<sluice::GameObject>& object, bool shown) {
  if (sluice::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// An empty avatar leaves the slot without a picture. Each call with an avatar builds another
// picture inside the slot and removes none, so StartLayer calls this once per element.
void DailyGiftElement::SetBaseData(const std::string& day, const std::string& avatar, const std::string& valueContent) {
  if (auto* label = txtDayText.Get()) label->text = day;
  if (auto* label = txtValue.Get()) label->text = valueContent;
  if (sluice::GameObject* slot = imgAvatar.Get(); slot && !avatar.empty()) engine().Instantiate(avatar, slot);
}

// The day on offer is neither covered nor ticked, and carries the exclamation only while it can be
// claimed. If index 2 is on offer, days 0 and 1 are ticked, day 2 has the exclamation and day 3 is
// covered. Once today's gift is taken, the element at the next index still comes in as
// isTodayGift, so it shows none of the three.
void DailyGiftElement::SetStateDailyGift(bool isReceived, bool isTodayGift, bool isReceivedToDay) {
  SetShown(objHiden, !isReceived && !isTodayGift);
  SetShown(objMark, isReceived);
  SetShown(objExclamation, isTodayGift && !isReceivedToDay);
}

void DailyGiftElement::SetClaimedToday(bool claimedToday) { SetShown(objClaimedToday, claimedToday); }

void DailyGiftElement::Deserialize(sluice::FieldReader& r) {
  r.Field("txtDayText", txtDayText);
  r.Field("imgAvatar", imgAvatar);
  r.Field("txtValue", txtValue);
  r.Field("objHiden", objHiden);
  r.Field("objMark", objMark);
  r.Field("objExclamation", objExclamation);
  r.Field("objClaimedToday", objClaimedToday);
}

// A clock set back to a day already claimed, or before it, must not pay again: only a later calendar day
// than the last claim offers a gift.
bool UI_DailyGift::IsReceivedGiftToday() {
  // With no stored date there is no claim to compare with, so a gift is on offer.
  if (!sluice::PlayerPrefs::HasKey(kDayCounterKey)) return false;
  const auto claimed = PackedDate::Unpack(sluice::PlayerPrefs::GetString(kDayCounterKey));
  if (!claimed) {
    sluice::LogWarning("daily gift: the stored claim date is not a packed date; today's gift is offered");
    return false;
  }
  int offset = 0;
  const LocalDateTime today = LocalNow(&offset);
  // Tuples compare year first, then month, then day. The time of day is left out, so a claim at
  // 23:59 does not hold back the gift of the day that starts a minute later.
  const auto day = [](const LocalDateTime& t) { return std::tuple(t.year, t.month, t.day); };
  return day(today) <= day(*claimed);
}

// At 22:30 on the day of the claim the result is 5400 seconds. If the stored claim lies one day
// ahead of the clock, a full day is added, 91800 seconds when the zone does not shift in between.
int64_t UI_DailyGift::SecondsToNextGift(const LocalDateTime& now, const LocalDateTime& claimed) {
  const auto day = [](const LocalDateTime& t) { return std::tuple(t.year, t.month, t.day); };
  const LocalDateTime& last = day(claimed) > day(now) ? claimed : now;
  // Local calendar arithmetic through the zone's own rules, so a day that is 23 or 25 hours long counts right.
  const auto toTime = [](int year, int month, int dayOfMonth, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = dayOfMonth;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value makes mktime work out for itself whether daylight saving applies on that
    // date; a fixed 0 or 1 could put the result an hour off.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
  };
  // The day may run past the end of the month: mktime normalises it, so day 32 of a 31-day month
  // becomes the first of the next.
  const int64_t midnight = toTime(last.year, last.month, last.day + 1, 0, 0, 0);
  const int64_t at = toTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
  return std::max<int64_t>(0, midnight - at);
}

std::string UI_DailyGift::NextGiftText(int64_t seconds) {
  // Adding 59 before the division rounds up: 60 seconds give 1 minute, 61 give 2, and 18720 give
  // 312, shown as 5 and 12. Negative input counts as 0.
  const int64_t minutes = (std::max<int64_t>(0, seconds) + 59) / 60;
  return sluice::Tr("daily.nextGift", {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

void UI_DailyGift::StartLayer() {
  AbsUICanvas::StartLayer();
  if (auto* b = btnClose.Get()) b->AddListener([this] { Close(); });
  if (auto* b = btnClaim.Get()) b->AddListener([this] { OnClickClaim(); });
  for (auto& display : listBaseUserData)
    if (BaseDataUserUIShow* d = display.Get()) d->Init();
  // The conditional yields a temporary copy, which the reference keeps alive to the end of the
  // method. Without a catalogue the list is empty, no day is built, and UpdateState keeps the
  // claim button hidden.
  const auto& days = services.catalogue ? services.catalogue->listGiftData : std::vector<DailyGiftData>{};
  const int n = static_cast<int>(days.size());
  for (int i = 0; i < n; ++i) {
    if (i >= static_cast<int>(listPosition.size()) || !listPosition[i].Get()) {
      sluice::LogWarning("daily gift: no slot for day " + std::to_string(i + 1) + "; left out");
      // Building stops here instead of skipping the day, because an element's index in
      // listDailyGift must equal its day's index in the catalogue. A gap would shift every later
      // day.
      break;
    }
    const std::string& templ = i == n - 1 ? dailyGiftBigElement : dailyGiftElement;
    sluice::GameObject* object = engine().Instantiate(templ, listPosition[i].Get());
    DailyGiftElement* element = object ? object->GetComponent<DailyGiftElement>() : nullptr;
    if (!element) {
      sluice::LogWarning("daily gift: the day template " + templ + " has no DailyGiftElement");
      // The object was already built into the slot, so it is removed again; otherwise it would
      // stay there with no element to drive it.
      if (object) engine().Destroy(object);
      break;
    }
    object->transform().localPosition = {0, 0, 0};
    const RewardData& reward = days[i].rewardData;
    const auto& avatars = dailyResource.listAvatarDailyGift;
    // A picture list shorter than the calendar passes an empty name, which SetBaseData takes as no
    // picture. A character reward shows a text in place of its amount.
    element->SetBaseData(sluice::Tr("daily.day", {std::to_string(i + 1)}), i < static_cast<int>(avatars.size()) ? avatars[i] : "",
                         reward.rewardType == RewardType::CHARACTER ? sluice::Tr("daily.randomCharacter") : std::to_string(reward.amount));
    listDailyGift.push_back(element);
  }
  if (sluice::UIButton* claim = btnClaim.Get()) {
    // The pulse holds a raw pointer to the button's transform, hence the life token of the button
    // as its target. It loops without end until OnClickClaim kills it.
    sluice::Transform* t = &claim->transform();
    tweenButtonClaim = engine()
                           .tweens()
                           .To([t] { return t->localScale; }, [t](sluice::Vec3 s) { t->localScale = s; },
                               sluice::Vec3{1.1f, 1.1f, 1}, 0.5f)
                           .SetLoops(-1, sluice::LoopType::Yoyo)
                           .SetUpdate(true)
                           .SetTarget(claim->gameObject().LifeToken());
  }
}

void UI_DailyGift::ShowLayer() {
  AbsUICanvas::ShowLayer();
  // Recomputed at each showing, since the date may have changed after the layer was built.
  UpdateState();
}

// With 7 days built, a stored 7 stays 7 on the day of the last claim, so indices 0 to 6 are all
// ticked; on the next day it becomes 0. The limit is the number of elements built, not the
// catalogue's length. A negative index passes through, and OnClickClaim rejects it.
int UI_DailyGift::DayToOffer(int stored, bool receivedToday) const {
  const int n = static_cast<int>(listDailyGift.size());
  // Past the last day: the day it was claimed shows the full list ticked, the next day starts it over.
  if (stored >= n && !receivedToday) return 0;
  return stored;
}

void UI_DailyGift::UpdateState() {
  const UserProfileController* profile = services.profile;
  const bool received = IsReceivedGiftToday();
  const int k = DayToOffer(profile ? profile->dataPlayer.indexDayDailyGift : 0, received);
  for (int i = 0; i < static_cast<int>(listDailyGift.size()); ++i) {
    listDailyGift[i]->SetStateDailyGift(i < k, i == k, received);
    // The stamp sits one before the current index, which relies on the stored index having moved
    // past the day just claimed.
    listDailyGift[i]->SetClaimedToday(received && i == k - 1);
  }
  if (sluice::UIButton* claim = btnClaim.Get()) claim->gameObject().SetActive(!received && !listDailyGift.empty());
  SetShown(objNextGift, received);
  // Forgetting the last text makes ShowNextGift write the label even if the countdown reads the
  // same as before.
  nextGiftShown_.clear();
  if (received) ShowNextGift();
}

void UI_DailyGift::ShowNextGift() {
  const auto claimed = PackedDate::Unpack(sluice::PlayerPrefs::GetString(kDayCounterKey));
  if (!claimed) return;
  int offset = 0;
  const std::string text = NextGiftText(SecondsToNextGift(LocalNow(&offset), *claimed));
  // The text changes only when the rounded minute does, so most updates end here without touching
  // the label.
  if (text == nextGiftShown_) return;
  nextGiftShown_ = text;
  if (auto* label = txtNextGift.Get()) label->text = text;
}

void UI_DailyGift::Update() {
  sluice::GameObject* next = objNextGift.Get();
  // The countdown's own visibility serves as the flag that today's gift is taken. While it is
  // hidden there is nothing to keep current.
  if (!next || !next->activeSelf()) return;
  if (!IsReceivedGiftToday()) UpdateState();
  else ShowNextGift();
}

void UI_DailyGift::OnClickClaim() {
  UserProfileController* profile = services.profile;
  // The date is checked again, because the button only reflects the moment of the last
  // UpdateState.
  if (!profile || !services.catalogue || IsReceivedGiftToday()) return;
  const auto& days = services.catalogue->listGiftData;
  // The check above has ruled out a claim today, hence false: a finished list wraps to index 0
  // here.
  const int k = DayToOffer(profile->dataPlayer.indexDayDailyGift, false);
  // Both lengths are checked, since StartLayer may have built fewer elements than the catalogue
  // has days.
  if (k < 0 || k >= static_cast<int>(days.size()) || k >= static_cast<int>(listDailyGift.size())) return;
  AudioAssistant::Shot(NameSound::UI_Touch);
  int offset = 0;
  const LocalDateTime now = LocalNow(&offset);
  // The claim has to come before UpdateState, which reads the stored date and index again. An
  // empty result skips the reveal and the gem flight, but the layer is still refreshed.
  const std::optional<Ledger::GiftClaim> claim = Ledger::ClaimDailyGift(services, k, now, offset);
  if (claim && claim->skin) {
    // The prompt may open after this method has returned, so it carries its own copy of the name
    // and does not point into the claim.
    const std::string name = claim->skin->nameItem;
    auto prompt = [name] {
      UICanvasPopup::OpenPopup(sluice::Tr("daily.newCharacter"), sluice::Tr("daily.youGot", {SkinDisplayName(name)}),
                               true, false);
    };
    // With a reveal on the layer the prompt is handed to it; without one it opens at once, so the
    // player is told the name either way.
    if (SkinReveal* show = reveal.Get()) show->Play(profile->dataPlayer.currentChooseSkinIndex, name, prompt);
    else prompt();
  }
  if (claim) GemFlight::Launch(listDailyGift[k]->gameObject(), GemFlight::GemCounterOf(listBaseUserData), claim->gems);
  tweenButtonClaim.Kill(false);
  UpdateState();
}

void UI_DailyGift::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("listAvatarDailyGift", dailyResource.listAvatarDailyGift);
  r.Field("dailyGiftElement", dailyGiftElement);
  r.Field("dailyGiftBigElement", dailyGiftBigElement);
  r.Field("listPosition", listPosition);
  r.Field("btnClose", btnClose);
  r.Field("btnClaim", btnClaim);
  r.Field("listBaseUserData", listBaseUserData);
  r.Field("reveal", reveal);
  r.Field("objNextGift", objNextGift);
  r.Field("txtNextGift", txtNextGift);
}
