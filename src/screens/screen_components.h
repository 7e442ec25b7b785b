// Registers every screen and its widgets under their content names.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterScreenComponents(sluice::ComponentRegistry& registry);
