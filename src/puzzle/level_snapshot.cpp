/*
 * Builds a JSON picture of the running level by reading its objects. LevelSnapshot starts from the
 * level controller, takes containers and sources from its lists, pins from the pull manager, and
 * figures, seesaws, buckets and the theme from scene searches, then joins them into one object.
 * LevelElementKinds can also be used alone: it walks an object tree, names what it finds through
 * ElementKind and gathers the names in one shared list.
 */
#include "puzzle/level_snapshot.h"

#include <algorithm>

#include "puzzle/bucket.h"
#include "puzzle/dry_figure.h"
#include "puzzle/fan.h"
#include "puzzle/feedback.h"
#include "puzzle/fire_object.h"
#include "puzzle/laser.h"
#include "puzzle/level_manager.h"
#include "puzzle/liquid_reaction.h"
#include "puzzle/oild_infect.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/seesaw.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/tele_hole.h"
#include "puzzle/theme.h"
#include "puzzle/throw_object.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

namespace {
// The last cue sent to an object, or null.
nlohmann::json CueName(const FeedbackTarget* target) {
  // An object without a FeedbackTarget and one that has had no cue both give null, so a reader
  // cannot tell them apart.
  if (!target || !target->lastCue) return nullptr;
  return ToString(*target->lastCue);
}

// The kind of level element a component makes its object, by the name the content uses, or null for a
// component that is no element of its own (a plain container or source, a renderer). A source's own kinds (its
// liquid, its weight) are SourceKinds.
const char* ElementKind(const sluice::Component& c) {
  // The first match wins, so a class derived from another one tested here needs its test placed
  // before its base's.
  if (dynamic_cast<const Pull_trigger_point*>(&c)) return "pin";
  if (auto* slider = dynamic_cast<const Pull_trigger_slide*>(&c)) return slider->isSelfMove ? "shuttle" : "slider";
  if (dynamic_cast<const Pull_trigget_wall*>(&c)) return "wallPin";
  if (dynamic_cast<const Spaw_tube*>(&c)) return "tube";
  if (dynamic_cast<const Oild_infect*>(&c)) return "oil";
  if (dynamic_cast<const Lava_harden*>(&c)) return "lava";
  if (dynamic_cast<const Liquid_mix*>(&c)) return "mix";
  if (dynamic_cast<const Fire_object*>(&c)) return "fire";
  if (dynamic_cast<const Laser*>(&c)) return "laser";
  if (dynamic_cast<const Tele_hole*>(&c)) return "teleport";
  if (dynamic_cast<const ThrowObject*>(&c)) return "thrower";
  // A container is an element only when it measures; for a plain one the null is ignored by the
  // caller's add.
  if (auto* cup = dynamic_cast<const Water_holder*>(&c)) return cup->measuring() ? "measureCup" : nullptr;
  if (dynamic_cast<const Dry_figure*>(&c)) return "dryFigure";
  if (dynamic_cast<const Seesaw*>(&c)) return "seesaw";
  if (dynamic_cast<const Bucket*>(&c)) return "bucket";
  if (dynamic_cast<const Fan*>(&c)) return "fan";
  return nullptr;
}

// Goes depth first and hands the same list down by reference, so a kind found in one branch is not
// added again from another.
void CollectKinds(const sluice::GameObject& object, std::vector<std::string>& kinds) {
  auto add = [&](const char* kind) {
    if (kind && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.emplace_back(kind);
  };
  for (const auto& c : object.components()) {
    add(ElementKind(*c));
    if (auto* source = dynamic_cast<const WaterManager*>(c.get())) {
      // One source can add several kinds: a lava source of weight 3 gives "lava" and "heavy", a
      // red one of weight 1 gives none.
      if (source->Color == WaterManager::ID_Color::oild) add("oil");
      if (source->Color == WaterManager::ID_Color::lava) add("lava");
      if (source->weight != 1) add("heavy");
    }
  }
  for (const sluice::Transform* child : object.transform().children()) CollectKinds(child->gameObject(), kinds);
}
}  // namespace

std::vector<std::string> LevelElementKinds(const sluice::GameObject& root) {
  std::vector<std::string> kinds;
  CollectKinds(root, kinds);
  // The walk follows the order of the scene tree; sorting keeps the output the same when objects
  // are merely rearranged.
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

nlohmann::json LevelSnapshot() {
  LevelManager* level = LevelManager::Instant();
  if (!level) return nullptr;
  // Indexed by the number of GAME_STATE (init 0, playing 1, over 2), so a state added or moved
  // there needs the same change here.
  static const char* const states[] = {"init", "playing", "over"};
  nlohmann::json containers = nlohmann::json::array();
  for (const auto& ref : level->water_Holder()) {
    const Water_holder* h = ref.Get();
    if (!h) {
      // A missing container is written as null, not dropped, so entry i here stays entry i of the
      // level's list.
      containers.push_back(nullptr);
      continue;
    }
    // The FeedbackTarget is optional: without it the entry reports wrongColour false, fillStep 0
    // and a null cue.
    const FeedbackTarget* marks = h->GetComponent<FeedbackTarget>();
    nlohmann::json entry = {{"fill", h->CurrentWaterLevel},
                            {"poison", h->Poison},
                            {"full", h->IsWaterFill()},
                            {"poisoned", h->IsPoison()},
                            {"isAnim", h->IsAnim},
                            {"wrongColour", marks && marks->wrongColour},
                            {"fillStep", marks ? marks->fillStep : 0},
                            {"cue", CueName(marks)},
                            {"own", h->ownArrivals},
                            {"other", h->otherArrivals}};
    // These three keys are absent for a container that does not measure, so readers must test for
    // them.
    if (h->measuring()) {
      entry["mark"] = h->mark;
      entry["tolerance"] = h->markTolerance;
      entry["over"] = h->IsOverMark();
    }
    containers.push_back(entry);
  }
  nlohmann::json sources = nlohmann::json::array();
  for (const auto& ref : level->waterManager()) {
    const WaterManager* s = ref.Get();
    if (!s) {
      sources.push_back(nullptr);
      continue;
    }
    // "particles" is the length of the source's list, which can include inactive particles and
    // ones a mix has turned and also listed under its own source.
    sources.push_back({{"particles", s->Waters.size()},
                       {"lostRatio", s->LostRatio()},
                       {"spent", s->isGameOver()},
                       {"delayEndGame", s->DelayEndGame}});
  }
  nlohmann::json pins = nlohmann::json::array();
  if (auto* manager = level->engine().FindObjectOfType<Pull_trigger_manager>()) {
    for (auto& ref : manager->Pulls) {
      const Pull_trigger_base* pin = ref.Get();
      // Missing pins are skipped, unlike containers and sources, so a position here may differ
      // from the one in the manager's list.
      if (!pin) continue;
      const sluice::Vec3 p = pin->transform().position();
      nlohmann::json entry = {{"kind", pin->KindName()}, {"x", p.x}, {"y", p.y}};
      if (auto* point = dynamic_cast<const Pull_trigger_point*>(pin)) entry["isClose"] = point->IsClose;
      const FeedbackTarget* motion = pin->GetComponent<FeedbackTarget>();
      // Hidden is tested before playing, so a pin that is both reads "gone"; one without a
      // FeedbackTarget reads "rest".
      entry["state"] = !motion ? "rest" : motion->hidden() ? "gone" : motion->playing() ? "pulled" : "rest";
      entry["cue"] = CueName(motion);
      pins.push_back(entry);
    }
  }
  nlohmann::json figures = nlohmann::json::array();
  for (const Dry_figure* figure : level->engine().FindObjectsOfType<Dry_figure>()) {
    const sluice::Vec3 p = figure->transform().position();
    figures.push_back({{"wet", figure->IsWet()}, {"x", p.x}, {"y", p.y}});
  }
  nlohmann::json seesaws = nlohmann::json::array();
  for (const Seesaw* seesaw : level->engine().FindObjectsOfType<Seesaw>()) seesaws.push_back({{"tilt", seesaw->Tilt()}});
  nlohmann::json buckets = nlohmann::json::array();
  for (const Bucket* bucket : level->engine().FindObjectsOfType<Bucket>()) buckets.push_back({{"sunk", bucket->Sunk()}});
  nlohmann::json result = nullptr;
  nlohmann::json stars = nullptr;
  // The result appears as soon as the state is over, while ShowGameOverPopUp may still be waiting.
  // A lost level also writes a star value, the one a fresh LevelScore holds.
  if (level->decided()) {
    result = level->won() ? "WIN" : "LOSE";
    stars = level->score().stars;
  }
  nlohmann::json theme = nullptr;
  if (const auto* dress = level->engine().FindObjectOfType<LevelTheme>(); dress && !dress->current().empty())
    theme = dress->current();
  // StrayParticles is worked out anew on each call from the physics bodies and the particles, so a
  // snapshot costs more the more liquid there is. "elements" covers just the tree under the level
  // controller's object.
  return {{"state", states[static_cast<int>(level->_GameState())]},
          {"theme", theme},
          {"result", result},
          {"stars", stars},
          {"containers", containers},
          {"sources", sources},
          {"pins", pins},
          {"strayParticles", level->StrayParticles()},
          {"figures", figures},
          {"seesaws", seesaws},
          {"buckets", buckets},
          {"elements", LevelElementKinds(level->gameObject())}};
}
