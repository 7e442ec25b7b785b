#include "puzzle/pin_components.h"

#include "engine/registry.h"

void RegisterPinComponents(sluice::ComponentRegistry& r) {}
