// Registers the game's audio controller under its content name.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterSoundComponents(sluice::ComponentRegistry& registry);
