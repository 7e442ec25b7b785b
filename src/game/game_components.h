// Registers every game component type under its content name.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterGameComponents(sluice::ComponentRegistry& registry);
