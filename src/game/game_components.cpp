/*
 * Passes one registry through the nine folder registrations, so that content can name components
 * from each of them. A new folder's registration has to be added here, or its components stay out
 * of the registry.
 */
#include "game/game_components.h"

#include "ads/ads_components.h"
#include "core/core_components.h"
#include "editor/editor_components.h"
#include "flow/flow_components.h"
#include "minigame/mini_game_components.h"
#include "puzzle/puzzle_components.h"
#include "screens/screen_components.h"
#include "sound/sound_components.h"
#include "ui/ui_components.h"

void RegisterGameComponents(sluice::ComponentRegistry& registry) {
  RegisterCoreComponents(registry);
  RegisterSoundComponents(registry);
  RegisterAdsComponents(registry);
  RegisterUiComponents(registry);
  RegisterPuzzleComponents(registry);
  RegisterMiniGameComponents(registry);
  RegisterFlowComponents(registry);
  RegisterScreenComponents(registry);
  RegisterEditorComponents(registry);
}
