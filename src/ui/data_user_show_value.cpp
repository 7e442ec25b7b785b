/*
 * Draws a profile value on a label while holding back amounts still in flight. Hold and Land
 * change held_, and Refresh derives the target as stored value minus held_, then either jumps to
 * it or sets a rate. Update moves shown_ along at that rate until it reaches the target.
 */
#include "ui/data_user_show_value.h"

#include <algorithm>
#include <cmath>

#include "core/game_services.h"
#include "core/user_profile_controller.h"
#include "core/utils.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

void DataUserShowValue::Init() {
  txtShowValue = GetComponent<sluice::UIText>();
  if (!txtShowValue) sluice::LogWarning("currency display '" + gameObject().name + "' has no text label");
  BaseDataUserUIShow::Init();
}

int64_t DataUserShowValue::stored() const {
  const UserProfileController* profile = GameServices::Current().profile;
  return profile ? profile->GetBaseItem(userDataType) : 0;
}

void DataUserShowValue::ShowData(USER_DATA_SIMPLE type) {
  if (type != userDataType || !txtShowValue) return;
  Refresh();
}

void DataUserShowValue::Hold(int amount) {
  held_ += std::max(0, amount);
  Refresh();
}

void DataUserShowValue::Land(int amount) {
  // Clamped at zero, since a display that was disabled in mid-flight has already dropped its held
  // amount when the remaining shares land.
  held_ = std::max(0, held_ - std::max(0, amount));
  counting_ = true;
  Refresh();
}

// A count runs up only to what landed; anything else (a charge, a change no flight brings) shows at once.
void DataUserShowValue::Refresh() {
  target_ = std::max<int64_t>(0, stored() - held_);
  if (!showing_ || !counting_ || target_ < shown_) {
    shown_ = static_cast<double>(target_);
    counting_ = false;
  } else {
    // With 150 stored and 50 held, the label shows 100. Landing 10 makes the target 110 and the
    // rate 10 / 0.4 = 25 per second. The floor of 1 keeps a tiny difference moving.
    rate_ = std::max(1.0, (static_cast<double>(target_) - shown_) / kCountSeconds);
  }
  showing_ = true;
  Draw();
}

void DataUserShowValue::Update() {
  if (!counting_) return;
  // Unscaled time lets the count run while the game is paused; min stops it from overshooting.
  shown_ = std::min(static_cast<double>(target_), shown_ + rate_ * engine().time.unscaledDeltaTime);
  if (shown_ >= static_cast<double>(target_)) counting_ = false;
  Draw();
}

void DataUserShowValue::Draw() {
  if (!txtShowValue) return;
  std::string text = Utils::RoundBigNumber(static_cast<int64_t>(std::floor(shown_)));
  // Assigns the label only when the rounded text differs, as many frames of a count give the same
  // string.
  if (text != txtShowValue->text) txtShowValue->text = std::move(text);
}

// Hidden, it lets go of anything in flight: shown again, it shows the stored value.
void DataUserShowValue::OnDisable() {
  BaseDataUserUIShow::OnDisable();
  held_ = 0;
  counting_ = false;
  showing_ = false;
}

sluice::Vec2 DataUserShowValue::LandingPoint() const {
  const sluice::GameObject* target = flyTarget.Get();
  return sluice::ScreenCentre(target ? *target : gameObject());
}

void DataUserShowValue::Deserialize(sluice::FieldReader& r) {
  BaseDataUserUIShow::Deserialize(r);
  r.Field("flyTarget", flyTarget);
}
