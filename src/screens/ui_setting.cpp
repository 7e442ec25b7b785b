/*
 * Wires the settings buttons once and redraws the switches from PlayerSettings. The layer keeps no
 * copy of a setting: a tap changes PlayerSettings, and Refresh then reads the values back to set
 * the language name and the on/off pictures. A new setting therefore needs both a listener in
 * StartLayer and a line in Refresh.
 */
#include "screens/ui_setting.h"

#include "core/player_settings.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "screens/ui_lobby_controller.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"

namespace {
// Just one picture of the pair is active at a time; an unset reference is skipped, so a template
// may leave either out.
void ShowSwitch(const sluice::Ref<sluice::GameObject>& on, const sluice::Ref<sluice::GameObject>& off, bool value) {
  if (auto* o = on.Get()) o->SetActive(value);
  if (auto* o = off.Get()) o->SetActive(!value);
}
}  // namespace

void UI_Setting::StartLayer() {
  AbsUICanvas::StartLayer();
  for (auto& display : listBaseUserData)
    if (auto* d = display.Get()) d->Init();
  if (auto* back = btnBack.Get()) back->AddListener([this] { Close(); });
  if (auto* version = txtVersion.Get()) version->text = std::string("Sluice  v") + SLUICE_VERSION;
  if (auto* b = btnLanguage.Get())
    b->AddListener([this] {
      AudioAssistant::Shot(NameSound::UI_Touch);
      // The language moves on before the caption and Refresh look up their texts; the other way
      // round, both would keep the previous language until the next redraw.
      PlayerSettings::NextLanguage();
      // Texts written by code are refreshed by their screens; the lobby's caption sits right under this one.
      if (auto* lobby = engine().FindObjectOfType<UI_LobbyController>()) lobby->RefreshLevelCaption();
      Refresh();
    });
  if (auto* b = btnLargeText.Get())
    b->AddListener([this] {
      AudioAssistant::Shot(NameSound::UI_Touch);
      PlayerSettings::SetLargeText(!PlayerSettings::LargeText());
      Refresh();
    });
  if (auto* b = btnReducedMotion.Get())
    b->AddListener([this] {
      AudioAssistant::Shot(NameSound::UI_Touch);
      PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion());
      Refresh();
    });
  // Replaces whatever states the template was saved with before the first tap.
  Refresh();
}

void UI_Setting::Refresh() {
  if (auto* label = txtLanguage.Get()) label->text = sluice::Tr("language.name");
  ShowSwitch(objLargeTextOn, objLargeTextOff, PlayerSettings::LargeText());
  ShowSwitch(objReducedMotionOn, objReducedMotionOff, PlayerSettings::ReducedMotion());
}

void UI_Setting::Deserialize(sluice::FieldReader& r) {
  r.Field("btnBack", btnBack);
  r.Field("txtVersion", txtVersion);
  r.Field("listBaseUserData", listBaseUserData);
  r.Field("btnLanguage", btnLanguage);
  r.Field("txtLanguage", txtLanguage);
  r.Field("btnLargeText", btnLargeText);
  r.Field("objLargeTextOn", objLargeTextOn);
  r.Field("objLargeTextOff", objLargeTextOff);
  r.Field("btnReducedMotion", btnReducedMotion);
  r.Field("objReducedMotionOn", objReducedMotionOn);
  r.Field("objReducedMotionOff", objReducedMotionOff);
  AbsUICanvas::Deserialize(r);
}
