/*
 * Puts the chosen level into the gameplay scene at Start. The scene request's own level content
 * wins, then the director's pick; a missing content is logged and leaves the scene without a
 * level. Theme and cameras are fitted only after the level has been created.
 */
#include "flow/game_manager.h"

#include "core/game_services.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "flow/campaign_order.h"
#include "flow/data_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/theme.h"

void GameManager::Awake() {
  instance = this;
  dataGlobal = DataManager::instance;
}

void GameManager::OnDestroy() {
  // A newer manager may already have taken `instance`, so only its current holder clears it.
  if (instance == this) instance = nullptr;
}

void GameManager::Start() { LoadLevel(); }

void GameManager::LoadLevel() {
  const SceneRequest* request = GameServices::Current().scene;
  std::string path = request ? request->levelContent : std::string();
  if (path.empty() && dataGlobal) path = dataGlobal->GetLevelContentName();
  if (path.empty() || !engine().content().Exists(path)) {
    sluice::LogWarning("level content '" + path + "' does not exist; no level created");
    return;
  }
  engine().Instantiate(path);
  // The theme gets place 0 without a director or when `Levels` lacks the number.
  if (auto* theme = engine().FindObjectOfType<LevelTheme>())
    theme->Dress(path, dataGlobal ? CampaignPlace(dataGlobal->Levels, LevelNumberOf(path)) : 0);
  LevelManager* level = LevelManager::Instant();
  if (!level) return;
  for (auto& cam : Cams)
    if (auto* c = cam.Get()) c->orthographicSize = level->Cam_Size();
}

void GameManager::Deserialize(sluice::FieldReader& r) { r.Field("Cams", Cams); }
