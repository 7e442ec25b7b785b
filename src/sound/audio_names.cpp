/*
 * Converts music and sound names between their enum values and the strings used in content. Both
 * directions use the same two tables, where an entry's position is its enum value, so printing is
 * an index and parsing is a linear search.
 */
#include "sound/audio_names.h"

#include <array>

namespace {

// Keep the order and size in step with the enum. An array size larger than the list leaves null
// entries, which Parse must not compare.
constexpr std::array<const char*, 4> kMusicNames = {"None", "Menu", "Level_Select", "Game_Play"};
constexpr std::array<const char*, 24> kSoundNames = {"NONE",    "UI_Touch",      "WATER_DROP", "MONEY_COLLECT",
                                                     "LETS_GO", "BOX_EXPLOSION", "LOSE",       "WIN",
                                                     "GROW_UP", "BALL_CRUSH",    "BALL_HIT",   "BALL_TOUCH_GROUND",
                                                     "SHOOT",   "PIN_PULL",      "CUP_FILL",   "CUP_FULL",
                                                     "WRONG_COLOUR", "SOAKED",   "MARK_REACHED", "TIP",        "WHOOSH",
                                                     "STONE_HISS", "MIX_BLOOP", "STEAM_HISS"};

template <class E, size_t N>
std::string Name(const std::array<const char*, N>& names, E value) {
  // A value outside the table prints as its number, so 99 becomes "99".
  const int i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(N) ? names[i] : std::to_string(i);
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<const char*, N>& names, std::string_view name) {
  // The match is exact and case-sensitive: "Menu" parses to 1, "menu" to nothing.
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string ToString(NameMusic music) { return Name(kMusicNames, music); }
std::string ToString(NameSound sound) { return Name(kSoundNames, sound); }
std::optional<NameMusic> NameMusicFromString(std::string_view name) { return Parse<NameMusic>(kMusicNames, name); }
std::optional<NameSound> NameSoundFromString(std::string_view name) { return Parse<NameSound>(kSoundNames, name); }
