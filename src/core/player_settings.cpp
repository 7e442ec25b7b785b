/*
 * Applies language, text size and reduced motion to engine-wide values, and writes the player's
 * changes to the preferences. Apply copies the stored choices into those values; the getters then
 * answer from them and not from the store, so Apply has to run before they reflect what was saved.
 */
#include "core/player_settings.h"

#include <algorithm>

#include "engine/base/app_config.h"
#include "engine/base/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/localization.h"
#include "engine/ui/text.h"

using sluice::Localization;
using sluice::PlayerPrefs;

namespace PlayerSettings {

void Apply(std::string_view forced) {
  std::string language(forced);
  // A forced language skips the stored one and is not written back, so the player's own choice
  // survives the run.
  if (language.empty()) {
    const std::string stored = PlayerPrefs::GetString(kKeyLanguage, "");
    if (!stored.empty() && !sluice::IsShippedLanguage(stored))
      sluice::LogWarning("stored language \"" + stored + "\" is not shipped; following the system");
    if (sluice::IsShippedLanguage(stored)) language = stored;
  }
  if (language.empty()) language = sluice::SystemLanguage();
  Localization::SetLanguage(language.empty() ? "en" : language);
  sluice::UIText::textScale = PlayerPrefs::GetInt(kKeyLargeText, 0) == 1 ? kLargeTextScale : 1.0f;
  sluice::AppConfig::reducedMotion = PlayerPrefs::GetInt(kKeyReducedMotion, 0) == 1;
}

const std::string& Language() { return Localization::Language(); }

void SetLanguage(std::string_view code) {
  // An unshipped code is ignored, leaving both the current and the stored language as they were.
  if (!sluice::IsShippedLanguage(code)) return;
  Localization::SetLanguage(code);
  PlayerPrefs::SetString(kKeyLanguage, std::string(code));
  PlayerPrefs::Save();
}

void NextLanguage() {
  const auto languages = sluice::ShippedLanguages();
  auto it = std::find_if(languages.begin(), languages.end(), [](const char* l) { return Language() == l; });
  // A current language outside the list gives index 0, the first one. Otherwise the next index
  // wraps by the modulo below: with 3 languages the last is at 2, and 3 % 3 gives 0. The list must
  // hold at least one language.
  const size_t at = it == languages.end() ? 0 : static_cast<size_t>(it - languages.begin()) + 1;
  SetLanguage(languages[at % languages.size()]);
}

// Derived from the live scale, so it relies on kLargeTextScale staying above 1.
bool LargeText() { return sluice::UIText::textScale > 1.0f; }

void SetLargeText(bool on) {
  sluice::UIText::textScale = on ? kLargeTextScale : 1.0f;
  PlayerPrefs::SetInt(kKeyLargeText, on ? 1 : 0);
  PlayerPrefs::Save();
}

bool ReducedMotion() { return sluice::AppConfig::reducedMotion; }

void SetReducedMotion(bool on) {
  sluice::AppConfig::reducedMotion = on;
  PlayerPrefs::SetInt(kKeyReducedMotion, on ? 1 : 0);
  PlayerPrefs::Save();
}

}  // namespace PlayerSettings
