// The player's language and accessibility choices, kept in the prefs store and applied to the whole game:
// the language of every text, larger text (every label 1.25 times its size, fitted to its box) and reduced
// motion (no shaking, no bouncing popups, shorter tweens).
#pragma once

#include <string>
#include <string_view>

namespace PlayerSettings {

inline constexpr float kLargeTextScale = 1.25f;
inline constexpr const char* kKeyLanguage = "language";
inline constexpr const char* kKeyLargeText = "large_text";
inline constexpr const char* kKeyReducedMotion = "reduced_motion";

// At start-up: the stored choices, the language being `forced` when given, else the stored one, else the
// system's, else English.
void Apply(std::string_view forced = {});

const std::string& Language();
void SetLanguage(std::string_view code);  // a shipped language; stored
// The next shipped language after the current one, wrapping round.
void NextLanguage();
bool LargeText();
void SetLargeText(bool on);
bool ReducedMotion();
void SetReducedMotion(bool on);

}  // namespace PlayerSettings
