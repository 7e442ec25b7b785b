#include "puzzle/level_manager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "core/level_result.h"
#include "core/yielders.h"
#include "engine/physics/particle_world.h"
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

int LevelManager::StrayParticles() {
  b2World& world = engine().physics().world();
  const float reach = 2.0f * engine().physics().particles().Radius();
  std::vector<b2AABB> parts;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), c);
        box.lowerBound -= b2Vec2(reach, reach);
        box.upperBound += b2Vec2(reach, reach);
        parts.push_back(box);
      }
    }
  }
  // A particle is in the level when it lies within reach of a part's bounds, or of a particle in the level:
  // a pile resting on a part is in it however deep. The rest strayed.
  std::vector<sluice::Vec2> at;
  for (const auto& ref : _waterManager) {
    const WaterManager* source = ref.Get();
    if (!source) continue;
    for (const auto& particle : source->Waters) {
      const sluice::GameObject* p = particle.Get();
      if (p && p->activeInHierarchy()) at.push_back(p->transform().position().xy());
    }
  }
  std::vector<size_t> reached;
  std::vector<uint8_t> in(at.size(), 0);
  for (size_t i = 0; i < at.size(); ++i) {
    in[i] = std::any_of(parts.begin(), parts.end(), [&](const b2AABB& box) {
      return at[i].x >= box.lowerBound.x && at[i].x <= box.upperBound.x && at[i].y >= box.lowerBound.y &&
             at[i].y <= box.upperBound.y;
    });
    if (in[i]) reached.push_back(i);
  }
  while (!reached.empty()) {
    const size_t i = reached.back();
    reached.pop_back();
    for (size_t j = 0; j < at.size(); ++j) {
      if (in[j] || sluice::Distance(at[i], at[j]) > reach) continue;
      in[j] = 1;
      reached.push_back(j);
    }
  }
  return static_cast<int>(std::count(in.begin(), in.end(), 0));
}

void LevelManager::Deserialize(sluice::FieldReader& r) {
  r.Field("_Cam_Size", _Cam_Size);
  r.Field("_water_Holder", _water_Holder);
  r.Field("_waterManager", _waterManager);
}
