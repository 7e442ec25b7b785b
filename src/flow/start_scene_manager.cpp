/*
 * Start sets the first layer before loading begins, so it is in place when the lobby appears; the
 * routine then polls once a frame.
 */
#include "flow/start_scene_manager.h"

#include "engine/scene/engine.h"
#include "flow/data_manager.h"

void StartSceneManager::Start() {
  if (DataManager::instance) DataManager::instance->fisrtLayer = UICanvasKey::CANVAS_LOBBY;
  StartCoroutine(I_LoadScene("Lobby"));
}

sluice::Routine StartSceneManager::I_LoadScene(std::string name) {
  auto load = engine().LoadSceneAsync(name);
  while (!load->isDone) co_await sluice::NextFrame{};
}
