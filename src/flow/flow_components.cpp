/*
 * Binds component types to the names used in content; renaming a class must leave these strings
 * unchanged, or existing content no longer matches.
 */
#include "flow/flow_components.h"

#include "engine/scene/registry.h"
#include "flow/data_manager.h"
#include "flow/game_manager.h"
#include "flow/loading_panel.h"
#include "flow/start_scene_manager.h"

void RegisterFlowComponents(sluice::ComponentRegistry& r) {
  r.Register<DataManager>("DataManager");
  r.Register<LoadingPanel>("LoadingPanel");
  r.Register<StartSceneManager>("StartSceneManager");
  r.Register<GameManager>("GameManager");
}
