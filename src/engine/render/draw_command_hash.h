// A hash of everything in one draw command that decides its pixels, to tell a command from the same one of the
// frame before.
#pragma once

#include <cstdint>

#include "engine/base/draw_list.h"

namespace sluice {

uint64_t HashDrawCommand(const DrawList& list, const DrawCommand& command);

}  // namespace sluice
