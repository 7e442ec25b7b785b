// A skin's name as the player reads it: the shop's name, in the player's language.
#pragma once

#include <string>

#include "engine/text/localization.h"

inline std::string SkinDisplayName(const std::string& nameItem) {
  return sluice::Localization::Text("skin." + nameItem, nameItem);
}
