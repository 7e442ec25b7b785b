// Registers the pins, sliders, wall pins, their path and rotation helpers, and the tutorial hints.
#pragma once

namespace sluice {
class ComponentRegistry;
}
void RegisterPinComponents(sluice::ComponentRegistry& registry);
