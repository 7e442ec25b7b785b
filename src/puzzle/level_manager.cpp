#include "puzzle/level_manager.h"

#include <algorithm>

#include "core/level_result.h"
#include "core/yielders.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_reader.h"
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
  if (playing)
    for (Water_holder* holder : engine().FindObjectsOfType<Water_holder>(true)) told_.emplace_back(holder);
  for (auto& ref : told_)
    if (Water_holder* holder = ref.Get()) holder->SetLevelPlaying(playing);
  if (!playing) told_.clear();
}

void LevelManager::OnDestroy() { TellContainers(false); }

bool LevelManager::CheckEndGame() {
  bool allFull = true;
  for (auto& ref : _water_Holder) {
    Water_holder* holder = ref.Get();
    if (!holder) continue;  // a content error, already reported when the level started
    if (holder->IsPoison()) return true;
    allFull = allFull && holder->IsWaterFill();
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
  bool isWin = true;
  for (auto& ref : _water_Holder) {
    Water_holder* holder = ref.Get();
    if (holder && (holder->IsPoison() || !holder->IsWaterFill())) {
      isWin = false;
      break;
    }
  }
  won_ = isWin;
  score_ = Score(isWin);
  StartCoroutine(ShowGameOverPopUp(isWin));
}

// Fixed in the frame of the decision, like the outcome: what reaches the cups afterwards is not counted.
LevelScore LevelManager::Score(bool isWin) const {
  LevelScore score;
  if (!isWin) {
    // The end rule tests poison first, so any poisoned container is what lost the level.
    const bool poisoned = std::any_of(_water_Holder.begin(), _water_Holder.end(), [](const sluice::Ref<Water_holder>& ref) {
      const Water_holder* holder = ref.Get();
      return holder && holder->IsPoison();
    });
    score.cause = poisoned ? LoseCause::WRONG_COLOUR : LoseCause::OUT_OF_LIQUID;
    return score;
  }
  float worst = 1;
  for (const auto& ref : _water_Holder) {
    const Water_holder* holder = ref.Get();
    if (!holder) continue;
    const int arrived = holder->ownArrivals + holder->otherArrivals;
    if (arrived > 0) worst = std::min(worst, static_cast<float>(holder->ownArrivals) / static_cast<float>(arrived));
  }
  score.stars = LevelScore::StarsForShare(worst);
  return score;
}

sluice::Routine LevelManager::ShowGameOverPopUp(bool IsWin) {
  co_await Yielders::Get(1.0f);
  for (size_t i = 0; i < _water_Holder.size(); ++i) {
    Water_holder* holder = _water_Holder[i].Get();
    if (holder && holder->IsAnim) co_await Yielders::Get(1.0f);
  }
  LevelResult::Decide(IsWin ? GameOverState::WIN : GameOverState::LOSE, score_);
}

void LevelManager::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag == "Metaball_liquid") other.gameObject().SetActive(false);
}

void LevelManager::Deserialize(sluice::FieldReader& r) {
  r.Field("_Cam_Size", _Cam_Size);
  r.Field("_water_Holder", _water_Holder);
  r.Field("_waterManager", _waterManager);
}
