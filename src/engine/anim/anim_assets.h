// Animation data by content path, parsed once per content folder and shared by everything showing it:
// skeletons (a level's cups, the lobby, the game-over screen, the aquarium) and effect descriptions (the
// world's effects and the UI's alike).
#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/effect.h"
#include "engine/anim/skeleton.h"

namespace sluice {

class Content;

// Null, with a log line, when the resource is missing or is not skeleton data.
std::shared_ptr<const SkeletonData> LoadSkeletonData(Content& content, std::string_view path);
// Null, with a log line, when the resource is missing or is not an effect description.
std::shared_ptr<const EffectDef> LoadEffectDef(Content& content, std::string_view path);

}  // namespace sluice
