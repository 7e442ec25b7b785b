// Registers the director, the loading panel, the start step and the level maker under their content names.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterFlowComponents(sluice::ComponentRegistry& registry);
