#include "puzzle/level_manager.h"

#include "core/level_result.h"
#include "core/yielders.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_reader.h"
#include "puzzle/dry_figure.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"
#include "sound/audio_assistant.h"

void LevelManager::Start() {
  GameState = GAME_STATE::playing;
  TellContainers(true);
  if (Instant() == this) AudioAssistant::Shot(NameSound::LETS_GO);
  for (auto& holder : _water_Holder)
    if (!holder) holder.Reset(engine().FindObjectOfType<Water_holder>());
  for (auto& source : _waterManager)
    if (!source) source.Reset(engine().FindObjectOfType<WaterManager>());
  for (auto& holder : _water_Holder)
    if (!holder) sluice::LogWarning("level: a container entry is missing and the scene has none; skipped");
  for (auto& source : _waterManager)
    if (!source) sluice::LogWarning("level: a source entry is missing and the scene has none; skipped");
}

// Every container of the scene, listed in the level or not, counts arrivals exactly while the state is
// `playing`: told in the frame the state changes, and untold when this controller goes. A second controller,
// which removes itself, speaks for no level.
void LevelManager::TellContainers(bool playing) {
  if (Instant() != this) return;
  if (playing) {
    for (Water_holder* holder : engine().FindObjectsOfType<Water_holder>(true)) told_.emplace_back(holder);
    for (Dry_figure* figure : engine().FindObjectsOfType<Dry_figure>(true)) figures_.emplace_back(figure);
  }
  for (auto& ref : told_)
    if (Water_holder* holder = ref.Get()) holder->SetLevelPlaying(playing);
  for (auto& ref : figures_)
    if (Dry_figure* figure = ref.Get()) figure->SetLevelPlaying(playing);
  if (!playing) told_.clear();
}

bool LevelManager::AnyFigureWet() const {
  for (auto& ref : figures_)
    if (const Dry_figure* figure = ref.Get(); figure && figure->IsWet()) return true;
  return false;
}

void LevelManager::OnDestroy() { TellContainers(false); }

bool LevelManager::CheckEndGame() {
  if (AnyFigureWet()) return true;
  bool allFull = true;
  for (auto& ref : _water_Holder) {
    Water_holder* holder = ref.Get();
    if (!holder) continue;  // a content error, already reported when the level started
    if (holder->IsPoison()) return true;
    allFull = allFull && holder->IsSettled();
  }
  if (allFull) return true;
  if (_waterManager.empty()) return false;
  for (auto& ref : _waterManager) {
    WaterManager* source = ref.Get();
    if (source && !source->isGameOver()) return false;
  }
  return true;
}

void LevelManager::Update() {
  if (GameState != GAME_STATE::playing || !CheckEndGame()) return;
  GameState = GAME_STATE::over;
  TellContainers(false);
  bool isWin = !AnyFigureWet();
  for (auto& ref : _water_Holder) {
    Water_holder* holder = ref.Get();
    if (!holder) continue;
    if (holder->IsPoison() || !holder->IsWaterFill()) {
      isWin = false;
      break;
    }
  }
  won_ = isWin;
  StartCoroutine(ShowGameOverPopUp(isWin));
}

sluice::Routine LevelManager::ShowGameOverPopUp(bool IsWin) {
  co_await Yielders::Get(1.0f);
  for (size_t i = 0; i < _water_Holder.size(); ++i) {
    Water_holder* holder = _water_Holder[i].Get();
    if (holder && holder->IsAnim) co_await Yielders::Get(1.0f);
  }
  LevelResult::Decide(IsWin ? GameOverState::WIN : GameOverState::LOSE);
}

void LevelManager::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag == "Metaball_liquid") other.gameObject().SetActive(false);
}

void LevelManager::Deserialize(sluice::FieldReader& r) {
  r.Field("_Cam_Size", _Cam_Size);
  r.Field("_water_Holder", _water_Holder);
  r.Field("_waterManager", _waterManager);
}
