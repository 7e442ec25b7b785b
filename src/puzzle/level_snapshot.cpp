#include "puzzle/level_snapshot.h"

#include "puzzle/fire_object.h"
#include "puzzle/laser.h"
#include "puzzle/level_manager.h"
#include "puzzle/liquid_reaction.h"
#include "puzzle/oild_infect.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/tele_hole.h"
#include "puzzle/throw_object.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

namespace {
template <class T>
bool Has(const sluice::GameObject& root) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found, true);
  return !found.empty();
}

bool HasHeavySource(const sluice::GameObject& root) {
  std::vector<WaterManager*> sources;
  root.GetComponentsInChildren(sources, true);
  for (const WaterManager* s : sources)
    if (s->weight != 1) return true;
  return false;
}

bool HasSource(const sluice::GameObject& root, WaterManager::ID_Color color) {
  std::vector<WaterManager*> sources;
  root.GetComponentsInChildren(sources, true);
  for (const WaterManager* s : sources)
    if (s->Color == color) return true;
  return false;
}
}  // namespace

// The kinds of element the level holds, one short name each, in a fixed order: the names the content uses.
nlohmann::json ElementKinds(const sluice::GameObject& root) {
  std::vector<Pull_trigger_slide*> sliders;
  root.GetComponentsInChildren(sliders, true);
  bool slider = false, shuttle = false;
  for (const Pull_trigger_slide* s : sliders) (s->isSelfMove ? shuttle : slider) = true;
  const std::pair<const char*, bool> kinds[] = {
      {"pin", Has<Pull_trigger_point>(root)},
      {"slider", slider},
      {"wallPin", Has<Pull_trigget_wall>(root)},
      {"tube", Has<Spaw_tube>(root)},
      {"oil", HasSource(root, WaterManager::ID_Color::oild) || Has<Oild_infect>(root)},
      {"fire", Has<Fire_object>(root)},
      {"laser", Has<Laser>(root)},
      {"shuttle", shuttle},
      {"teleport", Has<Tele_hole>(root)},
      {"thrower", Has<ThrowObject>(root)},
      {"lava", HasSource(root, WaterManager::ID_Color::lava) || Has<Lava_harden>(root)},
      {"mix", Has<Liquid_mix>(root)},
      {"heavy", HasHeavySource(root)},
  };
  nlohmann::json names = nlohmann::json::array();
  for (const auto& [name, present] : kinds)
    if (present) names.push_back(name);
  return names;
}

nlohmann::json LevelSnapshot() {
  LevelManager* level = LevelManager::Instant();
  if (!level) return nullptr;
  static const char* const states[] = {"init", "playing", "over"};
  nlohmann::json containers = nlohmann::json::array();
  for (const auto& ref : level->water_Holder()) {
    const Water_holder* h = ref.Get();
    if (!h) {
      containers.push_back(nullptr);
      continue;
    }
    containers.push_back({{"fill", h->CurrentWaterLevel},
                          {"poison", h->Poison},
                          {"full", h->IsWaterFill()},
                          {"poisoned", h->IsPoison()},
                          {"isAnim", h->IsAnim}});
  }
  nlohmann::json sources = nlohmann::json::array();
  for (const auto& ref : level->waterManager()) {
    const WaterManager* s = ref.Get();
    if (!s) {
      sources.push_back(nullptr);
      continue;
    }
    sources.push_back({{"particles", s->Waters.size()},
                       {"lostRatio", s->LostRatio()},
                       {"spent", s->isGameOver()},
                       {"delayEndGame", s->DelayEndGame}});
  }
  nlohmann::json pins = nlohmann::json::array();
  if (auto* manager = level->engine().FindObjectOfType<Pull_trigger_manager>()) {
    for (auto& ref : manager->Pulls) {
      const Pull_trigger_base* pin = ref.Get();
      if (!pin) continue;
      const sluice::Vec3 p = pin->transform().position();
      nlohmann::json entry = {{"kind", pin->KindName()}, {"x", p.x}, {"y", p.y}};
      if (auto* point = dynamic_cast<const Pull_trigger_point*>(pin)) entry["isClose"] = point->IsClose;
      pins.push_back(entry);
    }
  }
  nlohmann::json result = nullptr;
  if (level->decided()) result = level->won() ? "WIN" : "LOSE";
  return {{"state", states[static_cast<int>(level->_GameState())]},
          {"result", result},
          {"containers", containers},
          {"sources", sources},
          {"pins", pins},
          {"elements", ElementKinds(level->gameObject())}};
}
