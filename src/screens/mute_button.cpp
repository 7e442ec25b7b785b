/*
 * Keeps a settings switch in step with the audio assistant, which holds the mute flags; the button
 * stores none of its own. A tap asks the assistant to flip the flag, then Refresh reads it back
 * and swaps the two looks. OnEnable refreshes too, so a change made while the button was hidden
 * shows.
 */
#include "screens/mute_button.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"
#include "sound/audio_assistant.h"

void MuteButton::Awake() {
  btnClicker = GetComponent<sluice::UIButton>();
  if (btnClicker) btnClicker->AddListener([this] { OnClickMuteButton(); });
}

void MuteButton::OnEnable() { Refresh(); }

void MuteButton::Refresh() {
  const AudioAssistant* audio = AudioAssistant::instance;
  // With no audio assistant this stays false, and the on look shows.
  const bool muted = audio && (typeVolumeButton == TypeVolumeButton::SFX ? audio->sfx_mode : audio->mute);
  if (auto* off = objOff.Get()) off->SetActive(muted);
  if (auto* on = objOn.Get()) on->SetActive(!muted);
}

void MuteButton::OnClickMuteButton() {
  // The tap sounds before the toggle: the tap that mutes the effects is heard, the one that unmutes them not.
  AudioAssistant::Shot(NameSound::UI_Touch);
  if (auto* audio = AudioAssistant::instance) {
    if (typeVolumeButton == TypeVolumeButton::SFX) audio->MuteSFX();
    else audio->MuteMusic();
  }
  Refresh();
}

void MuteButton::Deserialize(sluice::FieldReader& r) {
  r.Field("objOn", objOn);
  r.Field("objOff", objOff);
  r.Field("typeVolumeButton", typeVolumeButton, {"MUSIC", "SFX"});
}
