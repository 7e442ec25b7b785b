/*
 * Keeps a display in step with one profile value by listening to the event hub. Init shows the
 * value and starts listening; after that, enabling and disabling the object adds and removes the
 * listener. Drawing is left to ShowData overrides.
 */
#include "ui/base_data_user_ui_show.h"

#include "core/event_manager.h"
#include "core/game_services.h"
#include "engine/scene/field_reader.h"

namespace {

Multicast<USER_DATA_SIMPLE>* Hub() {
  EventManager* events = GameServices::Current().events;
  return events ? &events->SendUpdateBaseDataUser : nullptr;
}

}  // namespace

void BaseDataUserUIShow::Init() {
  ShowData(userDataType);
  Subscribe();
  isInited = true;
}

void BaseDataUserUIShow::OnEnable() {
  // Until Init has run, a subclass may not have looked up its label yet.
  if (!isInited) return;
  Subscribe();
  ShowData(userDataType);
}

void BaseDataUserUIShow::OnDisable() { Unsubscribe(); }
void BaseDataUserUIShow::OnDestroy() { Unsubscribe(); }

void BaseDataUserUIShow::Subscribe() {
  // Init and OnEnable can both get here; a nonzero id means the listener is already registered.
  if (subscription_) return;
  if (auto* hub = Hub()) subscription_ = hub->Add([this](USER_DATA_SIMPLE type) { ShowData(type); });
}

void BaseDataUserUIShow::Unsubscribe() {
  if (!subscription_) return;
  // The director outlives every scene's displays; without it there is nothing left to leave.
  if (auto* hub = Hub()) hub->Remove(subscription_);
  subscription_ = 0;
}

void BaseDataUserUIShow::Deserialize(sluice::FieldReader& r) {
  r.Field("userDataType", userDataType,
          {"-", "DIAMOND", "DAY_PLAY", "TIME_PLAY_SAVED", "IS_WATCHED_TUTORIAL", "LAST_LEVEL_REACHED", "CURRENT_LEVEL",
           "CURRENT_SKIN_INDEX", "INDEX_DAILY_GIFT"});
}
