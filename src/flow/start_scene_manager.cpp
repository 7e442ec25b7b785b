/*
 * Leaves the start scene for "Lobby" through the published director, or directly through the
 * engine when there is none.
 */
#include "flow/start_scene_manager.h"

#include "core/game_services.h"
#include "engine/scene/engine.h"
#include "flow/data_manager.h"

void StartSceneManager::Start() {
  if (DataManager* director = GameServices::Current().director) director->OpenScene({.scene = "Lobby", .firstLayer = UICanvasKey::CANVAS_LOBBY});
  else engine().LoadSceneAsync("Lobby");
}
