// Registers the ad controller and its overlay under their content names.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterAdsComponents(sluice::ComponentRegistry& registry);
