/*
 * Caches the pin's path in world coordinates on waking, so the points stay put when the pin itself
 * moves.
 */
#include "puzzle/pull_trigger_base.h"

#include "puzzle/path_creator.h"

void Pull_trigger_base::Awake() {
  Path = GetComponent<PathCreator>();
  if (Path) List_poitns = Path->GetListPosition();
}
