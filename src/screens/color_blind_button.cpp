#include "screens/color_blind_button.h"

#include "core/color_blind.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"
#include "sound/audio_assistant.h"

void ColorBlindButton::Awake() {
  if (auto* button = GetComponent<sluice::UIButton>()) button->AddListener([this] { OnClick(); });
}

void ColorBlindButton::OnEnable() { Refresh(); }

void ColorBlindButton::Refresh() {
  const bool on = ColorBlind::On();
  if (auto* o = objOn.Get()) o->SetActive(on);
  if (auto* o = objOff.Get()) o->SetActive(!on);
}

void ColorBlindButton::OnClick() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  ColorBlind::Set(!ColorBlind::On());
  Refresh();
}

void ColorBlindButton::Deserialize(sluice::FieldReader& r) {
  r.Field("objOn", objOn);
  r.Field("objOff", objOff);
}
