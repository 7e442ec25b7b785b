/*
 * Switches each star's children between the two looks, and reads the state back from the "Empty"
 * child.
 */
#include "ui/star_row.h"

#include "engine/scene/game_object.h"

namespace StarRow {

void Show(sluice::GameObject& star, bool earned) {
  for (sluice::Transform* child : star.transform().children()) {
    sluice::GameObject& part = child->gameObject();
    part.SetActive(part.name == "Empty" ? !earned : earned);
  }
}

bool Earned(const sluice::GameObject& star) {
  for (const sluice::Transform* child : star.transform().children())
    if (child->gameObject().name == "Empty") return !child->gameObject().activeSelf();
  // A star without an "Empty" child counts as earned.
  return true;
}

// Null entries are skipped but keep their index: earned = 2 lights indices 0 and 1.
void Show(const std::vector<sluice::Ref<sluice::GameObject>>& stars, int earned) {
  for (size_t i = 0; i < stars.size(); ++i)
    if (sluice::GameObject* star = stars[i].Get()) Show(*star, static_cast<int>(i) < earned);
}

}  // namespace StarRow
