// The colour-blind setting: every liquid also shows a symbol on its fluid. Stored with the preferences.
#pragma once

namespace ColorBlind {
inline constexpr const char* kKey = "color_blind";
bool On();
// Stores the choice durably at once.
void Set(bool on);
}  // namespace ColorBlind
