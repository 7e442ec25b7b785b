// The names of the game's music tracks and sound effects, as content and code use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class NameMusic : int32_t {
  None = 0,
  Menu = 1,
  Level_Select = 2,
  Game_Play = 3,
};

enum class NameSound : int32_t {
  NONE = 0,
  UI_Touch = 1,
  WATER_DROP = 2,
  MONEY_COLLECT = 3,
  LETS_GO = 4,
  BOX_EXPLOSION = 5,
  LOSE = 6,
  WIN = 7,
  GROW_UP = 8,
  BALL_CRUSH = 9,
  BALL_HIT = 10,
  BALL_TOUCH_GROUND = 11,
  SHOOT = 12,  // the mini-game character firing
  PIN_PULL = 13,      // a pin, slider or wall pin taken hold of
  CUP_FILL = 14,      // a cup's fill passing a step; its variants rise in pitch
  CUP_FULL = 15,      // a cup filled
  WRONG_COLOUR = 16,  // a liquid entering a cup not its own
  SOAKED = 17,  // a figure who had to stay dry is hit by liquid
  MARK_REACHED = 18,  // a measuring cup's fill enters the band around its mark
  TIP = 19,  // a seesaw tips or a bucket sinks under the liquid's weight
  WHOOSH = 20,  // a fan's stream catches liquid
  STONE_HISS = 21,  // lava hardening where it meets water
  MIX_BLOOP = 22,   // two liquids mixing into a third
  STEAM_HISS = 23,  // water turning to steam on a fire
};

std::string ToString(NameMusic music);
std::string ToString(NameSound sound);
// A member name ("WATER_DROP"), or nothing.
std::optional<NameMusic> NameMusicFromString(std::string_view name);
std::optional<NameSound> NameSoundFromString(std::string_view name);
