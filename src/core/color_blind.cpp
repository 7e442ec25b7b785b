/*
 * Reads the switch from the preferences on each call, so no cached copy exists.
 */
#include "core/color_blind.h"

#include "engine/prefs/player_prefs.h"

bool ColorBlind::On() { return sluice::PlayerPrefs::GetInt(kKey, 0) == 1; }

void ColorBlind::Set(bool on) {
  sluice::PlayerPrefs::SetInt(kKey, on ? 1 : 0);
  sluice::PlayerPrefs::Save();
}
