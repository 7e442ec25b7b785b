// The composition root: registers every game folder's components under their content names, each folder
// through its own registration.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterGameComponents(sluice::ComponentRegistry& registry);
