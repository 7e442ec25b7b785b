// What a ball does beside bouncing and splitting, and what a burst ball can leave behind for the character.
#pragma once

#include <cstdint>

// CLASSIC splits in two; TRIPLE in three (the smallest size too); SHIELDED wears a ring that takes hits
// before its health does; BOMBER drops bombs while it bounces. Children of any kind are classic.
enum class BALL_KIND : int32_t { CLASSIC = 0, TRIPLE = 1, SHIELDED = 2, BOMBER = 3 };

// SHIELD: a ring round the character takes the next few hits.
enum class POWER_UP : int32_t { NONE = 0, SHIELD = 1 };

const char* ToString(BALL_KIND kind);
const char* ToString(POWER_UP powerUp);
