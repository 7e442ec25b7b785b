// Shared look values the director reads from content, and the slime characters: of the liquid colours and
// in their own.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/math.h"

namespace sluice {
class SkeletonData;
}

struct DataResource {
  sluice::Color colorPipeGround{0.35f, 0.27f, 0.22f, 1};
};

enum class ID_Color : int32_t { Red = 0, Blue = 1, Green = 2, Purple = 3 };

// The character data of a liquid colour, or null when that content does not exist.
std::shared_ptr<const sluice::SkeletonData> LoadSlimeByColor(ID_Color colorIndex);
// The player's character in each skin's own colours (the screens'; containers wear their liquid's colour).
inline constexpr const char* kOwnColorCharacterPath = "Skin/Hero/DataAsset_Hero";
std::shared_ptr<const sluice::SkeletonData> LoadOwnColorCharacter();
