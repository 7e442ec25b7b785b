// Registers the engine's own component types under their content names.
#pragma once

namespace sluice {
class ComponentRegistry;
void RegisterEngineComponents(ComponentRegistry& registry);
}  // namespace sluice
