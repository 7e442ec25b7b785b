// Registers the spawn tube, ground pieces, fire, oil, lasers, teleport holes and throwers.
#pragma once

namespace sluice {
class ComponentRegistry;
}
void RegisterHazardComponents(sluice::ComponentRegistry& registry);
