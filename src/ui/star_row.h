// A row of stars earned, as the win screen and the level chooser draw it: each star object holds its earned
// look and, in a child named "Empty", its unearned one; the first `earned` stars show the first.
#pragma once

#include <vector>

#include "engine/scene/ref.h"

namespace sluice {
class GameObject;
}

namespace StarRow {

void Show(sluice::GameObject& star, bool earned);
// The star shows its earned look.
bool Earned(const sluice::GameObject& star);
void Show(const std::vector<sluice::Ref<sluice::GameObject>>& stars, int earned);

}  // namespace StarRow
