// How a level was skipped. The paid way keeps its old name although the price is 100 gems.
#pragma once

#include <cstdint>

enum class SkipLevelWay : int32_t { PAY_50_DIAMONDS = 0, WATCH_VIDEO = 1 };
