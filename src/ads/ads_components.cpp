/*
 * Ties each ad component type to the name content refers to it by.
 */
#include "ads/ads_components.h"

#include "ads/ad_manager.h"
#include "ads/ad_overlay.h"
#include "engine/scene/registry.h"

void RegisterAdsComponents(sluice::ComponentRegistry& r) {
  r.Register<AdManager>("AdManager");
  r.Register<AdOverlay>("AdOverlay");
}
