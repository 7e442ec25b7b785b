#include "puzzle/level_snapshot.h"

#include "puzzle/feedback.h"
#include "puzzle/level_manager.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/theme.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

namespace {
// The last cue sent to an object, or null.
nlohmann::json CueName(const FeedbackTarget* target) {
  if (!target || !target->lastCue) return nullptr;
  return ToString(*target->lastCue);
}
}  // namespace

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
    const FeedbackTarget* marks = h->GetComponent<FeedbackTarget>();
    containers.push_back({{"fill", h->CurrentWaterLevel},
                          {"poison", h->Poison},
                          {"full", h->IsWaterFill()},
                          {"poisoned", h->IsPoison()},
                          {"isAnim", h->IsAnim},
                          {"wrongColour", marks && marks->wrongColour},
                          {"fillStep", marks ? marks->fillStep : 0},
                          {"cue", CueName(marks)},

                          {"own", h->ownArrivals},
                          {"other", h->otherArrivals}});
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
      const FeedbackTarget* motion = pin->GetComponent<FeedbackTarget>();
      entry["state"] = !motion ? "rest" : motion->hidden() ? "gone" : motion->playing() ? "pulled" : "rest";
      entry["cue"] = CueName(motion);
      pins.push_back(entry);
    }
  }
  nlohmann::json result = nullptr;
  nlohmann::json stars = nullptr;
  if (level->decided()) {
    result = level->won() ? "WIN" : "LOSE";
    stars = level->score().stars;
  }
  nlohmann::json theme = nullptr;
  if (const auto* dress = level->engine().FindObjectOfType<LevelTheme>(); dress && !dress->current().empty())
    theme = dress->current();
  return {{"state", states[static_cast<int>(level->_GameState())]},
          {"theme", theme},
          {"result", result},
          {"stars", stars},
          {"containers", containers},
          {"sources", sources},
          {"pins", pins}};
}
