// Registers the mini-game's components (and the bullet-pattern kit's shooter) under their content names.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterMiniGameComponents(sluice::ComponentRegistry& registry);
