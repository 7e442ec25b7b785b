// The four ball sizes (smallest first) and the side a ball was released from.
#pragma once

#include <cstdint>

enum class BALL_SIZE_LEVEL : int32_t { LEVEL_1 = 0, LEVEL_2 = 1, LEVEL_3 = 2, LEVEL_4 = 3 };
inline constexpr int kBallSizeCount = 4;

enum class BALL_DIRECTION : int32_t { LEFT = 0, RIGHT = 1 };

const char* ToString(BALL_SIZE_LEVEL size);
