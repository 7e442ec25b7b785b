// Registers the puzzle's components under their content names: the level controller, pins and their helpers,
// liquids and containers, hazards and gadgets, and the tutorial hints.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterPuzzleComponents(sluice::ComponentRegistry& registry);
