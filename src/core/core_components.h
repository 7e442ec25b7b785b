// Registers the profile and the event hub under their content names.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterCoreComponents(sluice::ComponentRegistry& registry);
