#include "puzzle/hazard_components.h"

#include "engine/registry.h"

void RegisterHazardComponents(sluice::ComponentRegistry& r) {}
