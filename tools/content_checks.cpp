/*
 * Turns content mistakes into a list of findings before the game meets them in play. CheckLevel
 * builds a template in a live engine and hands the tree to CheckLevelObject, which works on
 * components, collider fixtures and drawn outlines; the catalogue check works on parsed data, and
 * the mini-game check on both. A Report collects the findings, and a check goes on past a fault
 * where it still can, so one run shows several. The log is a second source of faults: its length
 * is noted before a build or a read, and lines added since are examined.
 */
#include "content_checks.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/data_shop_controller.h"
#include "engine/base/log.h"
#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "flow/campaign_order.h"
#include "minigame/ball_obstacle.h"
#include "minigame/fx_recycle_after_time.h"
#include "minigame/mini_game_resource.h"
#include "minigame/shadow_object.h"
#include "puzzle/bucket.h"
#include "puzzle/cup_mark.h"
#include "puzzle/dry_figure.h"
#include "puzzle/fan.h"
#include "puzzle/hand_point_swipe_tutorial.h"
#include "puzzle/level_manager.h"
#include "puzzle/liquid_reaction.h"
#include "puzzle/pull_trigger_base.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/seesaw.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/theme.h"
#include "puzzle/throw_object.h"
#include "puzzle/tutorial_manager.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

namespace content_checks {

namespace {

// Walks up the parents and puts each name in front: "Pin1" becomes "Pins/Pin1", then
// "Level3/Pins/Pin1". An object without a parent gives just its own name.
std::string PathOf(const sluice::GameObject& o) {
  std::string path = o.name;
  for (const sluice::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}


// Tests a single world point, not an outline, and one fixture containing it is enough. An empty
// list gives false, so without a catch area the overlap checks report nothing.
bool InsideAny(const std::vector<b2Fixture*>& fixtures, sluice::Vec2 p) {
  for (b2Fixture* f : fixtures)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}


// The world seen by the gameplay camera in the window shapes the game is laid out for, as half extents in
// units of the camera's size: 9:16 (the reference), 9:20 (a tall phone), 3:4 (a tablet).
struct View {
  // Multiply by the camera's size to get world units: at size 10 a halfWidth of 0.5625 reaches
  // 5.625 units to each side of the origin.
  float halfWidth, halfHeight;
};
// The 9:16 picture, 9 / 16 = 0.5625 wide for a height of 1. It is also the part common to all
// three shapes, so what fits here is seen in each of them.
constexpr View kNarrowView{0.5625f, 1.0f};
// Joins the tablet's width (3 / 4 = 0.75 at height 1) with the tall phone's height (0.5625 * 20 /
// 9 = 1.25). None of the three windows shows this whole area, but whatever lies outside it is
// outside all of them.
constexpr View kWidestView{0.75f, 1.25f};
// The top of the picture is the HUD's: level parts stay below this share of the camera's size.
constexpr float kHudTop = 0.92f;
// How far an outline may reach past the picture's edge, in world units (a few pixels).
constexpr float kEdgeSlack = 0.1f;

// Starts inside out, with the low corner far above the high one, so the first point added sets
// both corners without a special case.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  // Testing x alone is enough, because Add updates both axes together.
  bool empty() const { return x0 > x1; }
  void Add(sluice::Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

// Where an object and its children are drawn, in world units, with the object moved by `shift`.
Box DrawnBox(const sluice::GameObject& object, sluice::Vec2 shift = {}) {
  Box box;
  std::vector<sluice::ShapeRenderer*> shapes;
  object.GetComponentsInChildren(shapes, false);
  for (const sluice::ShapeRenderer* shape : shapes) {
    // Hidden shapes do not count, so an object with nothing visible gives an empty box.
    if (!shape->visible) continue;
    const sluice::Affine2 toWorld = shape->transform().LocalToWorld();
    // The shift is added after the transform to world space, so the object's own rotation and
    // scale do not alter it.
    for (sluice::Vec2 p : shape->Outline()) box.Add(toWorld.Apply(p) + shift);
  }
  return box;
}

// The whole box must lie within the view; touching the edge still counts. An empty box passes too,
// since its corners are inside out, so a pin that draws nothing is not reported.
bool Inside(const Box& b, View v, float size) {
  return b.x0 >= -v.halfWidth * size && b.x1 <= v.halfWidth * size && b.y0 >= -v.halfHeight * size &&
         b.y1 <= v.halfHeight * size;
}
// Not the opposite of Inside: a box across an edge is neither. With the widest view at size 10 the
// right edge is 7.5, so a box from 8 to 9 is outside and one from 7 to 9 is not.
bool Outside(const Box& b, View v, float size) {
  return b.x1 < -v.halfWidth * size || b.x0 > v.halfWidth * size || b.y1 < -v.halfHeight * size ||
         b.y0 > v.halfHeight * size;
}

}  // namespace

void CheckLevelObject(sluice::Engine& engine, sluice::GameObject* root, Report& report) {
  auto* level = root->GetComponent<LevelManager>();
  // The checks go on without a LevelManager: the comparisons with its lists are skipped and a
  // camera size of 10 is assumed further down.
  if (!level) report.Fault(root, "the root carries no LevelManager");

  std::vector<Water_holder*> holders;
  root->GetComponentsInChildren(holders, true);
  std::vector<WaterManager*> sources;
  root->GetComponentsInChildren(sources, true);
  std::vector<Pull_trigger_base*> pins;
  root->GetComponentsInChildren(pins, true);
  std::vector<Pull_trigger_manager*> managers;
  root->GetComponentsInChildren(managers, true);
  std::vector<ThrowObject*> throwers;
  root->GetComponentsInChildren(throwers, true);

  if (level) {
    // Compares lengths only: three containers in the tree and two entries give "lists 2 of 3".
    // Entries that point at nothing still count here and are found by the loops below.
    if (level->water_Holder().size() != holders.size())
      report.Fault(root, "_water_Holder lists " + std::to_string(level->water_Holder().size()) + " of " +
                             std::to_string(holders.size()) + " containers");
    if (level->waterManager().size() != sources.size())
      report.Fault(root, "_waterManager lists " + std::to_string(level->waterManager().size()) + " of " +
                             std::to_string(sources.size()) + " sources");
    for (auto& h : level->water_Holder())
      if (!h) report.Fault(root, "a _water_Holder entry does not resolve");
    for (auto& s : level->waterManager())
      if (!s) report.Fault(root, "a _waterManager entry does not resolve");
  }
  // None and several are both faults, and the message gives the number found.
  if (managers.size() != 1) report.Fault(root, "needs exactly one pin manager, has " + std::to_string(managers.size()));

  for (Water_holder* h : holders) {
    const auto color = static_cast<size_t>(h->_Color);
    // The colour is used as an index, so a _Color of 3 needs at least four entries. A negative
    // value turns into a huge size_t and is reported as well.
    if (h->Color_list.size() <= color) report.Fault(&h->gameObject(), "Color_list has no colour for _Color");
    if (h->percent_config <= 0) report.Fault(&h->gameObject(), "percent_config must be above 0");
    if (!h->Anim) report.Fault(&h->gameObject(), "no character (Anim)");
    bool trigger = false;
    // Only colliders on the container's own object are looked at; a trigger on a child does not
    // satisfy this. One trigger among several colliders is enough.
    for (auto& c : h->gameObject().components())
      if (auto* col = dynamic_cast<sluice::Collider2D*>(c.get())) trigger = trigger || col->isTrigger;
    if (!trigger) report.Fault(&h->gameObject(), "no trigger collider to receive liquid");
  }
  for (Water_holder* h : holders) {
    if (!h->measuring()) continue;
    // The top of the band must not pass the brim: a mark of 0.8 with a tolerance of 0.1 reaches
    // 0.9, which is a fault for a fullLevel of 0.85.
    if (h->mark + h->markTolerance > h->fullLevel)
      report.Fault(&h->gameObject(), "the band around the mark reaches above the brim (mark + markTolerance > fullLevel)");
    // The band is two tolerances high and one particle raises the level by percent_config. With a
    // tolerance of 0.02 the band is 0.04, so a step of 0.05 could go from below it to above it
    // without stopping inside. Equal sizes pass.
    if (2 * h->markTolerance < h->percent_config)
      report.Fault(&h->gameObject(), "one particle jumps the whole band around the mark (2 * markTolerance < percent_config)");
    if (!h->gameObject().GetComponentInChildren<CupMark>()) report.Fault(&h->gameObject(), "a measuring cup shows no mark");
  }
  std::vector<Dry_figure*> figures;
  root->GetComponentsInChildren(figures, true);
  for (Dry_figure* f : figures) {
    bool trigger = false;
    for (auto& c : f->gameObject().components())
      if (auto* col = dynamic_cast<sluice::Collider2D*>(c.get())) trigger = trigger || col->isTrigger;
    if (!trigger) report.Fault(&f->gameObject(), "no trigger collider to feel liquid");
    if (!f->DryLook || !f->WetLook) report.Fault(&f->gameObject(), "needs both a dry and a wet look");
  }
  std::vector<Seesaw*> seesaws;
  root->GetComponentsInChildren(seesaws, true);
  for (Seesaw* w : seesaws) {
    auto* body = w->GetComponent<sluice::Rigidbody2D>();
    // A missing body and a body of another type give the same fault; the null test must come first
    // because the type is read through the pointer.
    if (!body || body->bodyType != sluice::RigidbodyType::Dynamic) report.Fault(&w->gameObject(), "a seesaw needs a dynamic body");
    if (!w->transform().parent()) report.Fault(&w->gameObject(), "a seesaw needs a stand (its parent) to turn on");
    if (w->limit <= 0) report.Fault(&w->gameObject(), "a seesaw's limit must be above 0");
  }
  std::vector<Bucket*> buckets;
  root->GetComponentsInChildren(buckets, true);
  for (Bucket* b : buckets) {
    auto* body = b->GetComponent<sluice::Rigidbody2D>();
    if (!body || body->bodyType != sluice::RigidbodyType::Kinematic) report.Fault(&b->gameObject(), "a bucket needs a kinematic body");
    if (b->travel <= 0 || b->holdForce <= 0) report.Fault(&b->gameObject(), "a bucket needs travel and a hold above 0");
    bool trigger = false;
    for (auto& c : b->gameObject().components())
      if (auto* col = dynamic_cast<sluice::Collider2D*>(c.get())) trigger = trigger || col->isTrigger;
    if (!trigger) report.Fault(&b->gameObject(), "no trigger collider to tell the liquid it holds");
    // The hold must exceed the empty bucket's weight, not just equal it: a mass of 2 weighs 19.62,
    // so a holdForce of 19 fails and 20 passes. The body is tested again because a missing one was
    // reported above without leaving the loop.
    if (body && b->holdForce <= body->mass * 9.81f) report.Fault(&b->gameObject(), "the hold does not carry the empty bucket");
  }
  std::vector<Fan*> fans;
  root->GetComponentsInChildren(fans, true);
  for (Fan* f : fans) {
    if (f->reach <= 0 || f->width <= 0 || f->strength <= 0) report.Fault(&f->gameObject(), "a fan needs reach, width and strength above 0");
    bool trigger = false;
    for (auto& c : f->gameObject().components())
      if (auto* col = dynamic_cast<sluice::Collider2D*>(c.get())) trigger = trigger || col->isTrigger;
    if (!trigger) report.Fault(&f->gameObject(), "no trigger collider over the fan's stream");
  }
  for (WaterManager* s : sources) {
    const auto color = static_cast<size_t>(s->Color);
    if (s->Color_list.size() <= color) report.Fault(&s->gameObject(), "Color_list has no colour for Color");
    // Only child 0 is examined, so the order of the children matters: a spawner in second place is
    // still a fault.
    sluice::Transform* spawner = s->transform().GetChild(0);
    if (!spawner || !spawner->gameObject().GetComponent<sluice::LiquidSpawner>())
      report.Fault(&s->gameObject(), "the first child is not a liquid spawner");
  }
  for (Pull_trigger_base* pin : pins) {
    const std::string kind = pin->KindName();
    const auto* slider = dynamic_cast<Pull_trigger_slide*>(pin);
    const bool shuttle = slider && slider->isSelfMove;
    // A point pin and a self-moving slide need two path points, an ordinary slide one, other kinds
    // none. The point pin's second entry is its open position, which the last check of this
    // function reads.
    const size_t needed = kind == "point" || shuttle ? 2 : kind == "slide" ? 1 : 0;
    if (pin->List_poitns.size() < needed)
      report.Fault(&pin->gameObject(), std::string(shuttle ? "a self-moving " : "a ") + kind + " pin needs at least " +
                                           std::to_string(needed) + " path points");
    if (auto* tube = dynamic_cast<Spaw_tube*>(pin)) {
      // Accepts -1 and anything from 1 up; 0, -2 and lower are faults.
      if (tube->MaxWater == 0 || tube->MaxWater < -1) report.Fault(&tube->gameObject(), "MaxWater must be -1 or at least 1");
      if (!tube->Water_holder) report.Fault(&tube->gameObject(), "the tube names no source");
      if (!engine.content().Exists(tube->Water_Drop_model)) report.Fault(&tube->gameObject(), "the drop template does not exist");
    }
  }
  // A mix makes one liquid of two others; a cup that wants a liquid no source and no mix gives cannot fill.
  std::vector<Liquid_mix*> mixes;
  root->GetComponentsInChildren(mixes, true);
  std::set<LiquidId> given;
  // A source's liquid id is its colour value plus one, so colour 0 gives id 1. The product of a
  // mix gets in here as well, because a mix sits on a source, and mixes can therefore feed other
  // mixes.
  for (WaterManager* s : sources) given.insert(static_cast<LiquidId>(static_cast<int>(s->Color) + 1));
  for (Liquid_mix* mix : mixes) {
    const auto* s = mix->gameObject().GetComponent<WaterManager>();
    const LiquidId made = s ? static_cast<LiquidId>(static_cast<int>(s->Color) + 1) : LiquidId::none;
    // Each mix gets at most one fault. The missing source must be tested first, since without it
    // `made` is none and comparing the ingredients with it would mean nothing.
    if (!s) report.Fault(&mix->gameObject(), "a mix must sit on the source of the liquid it makes");
    else if (mix->first == mix->second || mix->first == made || mix->second == made)
      report.Fault(&mix->gameObject(), "a mix needs two different liquids other than the one it makes");
    else if (!given.count(mix->first) || !given.count(mix->second))
      report.Fault(&mix->gameObject(), "the level has no source of a liquid the mix takes");
  }
  for (Water_holder* h : holders) {
    // Purple is mapped to id 5 directly; the other container colours follow the same plus-one rule
    // as the sources. A change to either enum has to keep these two mappings in step.
    const auto wanted = static_cast<LiquidId>(h->_Color == Water_holder::ID_Color::Purple ? 5 : static_cast<int>(h->_Color) + 1);
    if (!given.count(wanted)) report.Fault(&h->gameObject(), "no source or mix gives the liquid this container wants");
  }
  std::vector<Lava_harden*> lava;
  root->GetComponentsInChildren(lava, true);
  for (Lava_harden* l : lava)
    if (!engine.content().Exists(l->stone)) {
      report.Fault(&l->gameObject(), "the stone template does not exist");
      // Stops at the first missing template, so a level with many such components does not repeat
      // the fault for each one.
      break;
    }
  // Unreachable answers with the reason as text, and an empty text means the throw is possible.
  for (ThrowObject* thrower : throwers)
    if (const std::string why = thrower->Unreachable(); !why.empty())
      report.Fault(&thrower->gameObject(), "the thrower cannot throw: " + why);

  // The catch area removes every particle it touches: nothing that holds liquid may overlap it.
  std::vector<b2Fixture*> catchArea;
  // Only trigger colliders on the root itself form the catch area. Their fixtures are pooled, so
  // several colliders can make up the frame together.
  for (auto& c : root->components())
    if (auto* col = dynamic_cast<sluice::Collider2D*>(c.get()); col && col->isTrigger)
      catchArea.insert(catchArea.end(), col->fixtures().begin(), col->fixtures().end());
  if (level && catchArea.empty()) report.Fault(root, "the level root has no catch area (trigger collider)");
  std::vector<sluice::LiquidParticle*> particles;
  root->GetComponentsInChildren(particles, true);
  int inside = 0;
  // Particles are counted into a single fault instead of being listed one by one. A particle is
  // judged by its centre, as the containers and figures below are by their origin.
  for (auto* p : particles) inside += InsideAny(catchArea, p->transform().position().xy());
  if (inside) report.Fault(root, std::to_string(inside) + " particles start inside the catch area");
  for (Water_holder* h : holders)
    if (InsideAny(catchArea, h->transform().position().xy())) report.Fault(&h->gameObject(), "lies inside the catch area");
  for (Dry_figure* f : figures)
    if (InsideAny(catchArea, f->transform().position().xy())) report.Fault(&f->gameObject(), "lies inside the catch area");

  const float size = level ? level->Cam_Size() : 10;
  // Liquid that leaves the picture at the sides or the bottom of the narrowest window meets the catch area
  // at once, instead of drifting along the picture's edge.
  if (!catchArea.empty()) {
    // At size 10 the samples run at x = ±6.025 (5.625 + 0.4) and y = -13 (12.5 + 0.5). The sides
    // come from the narrow width and the bottom from the tall phone's height.
    const float side = kNarrowView.halfWidth * size + 0.4f, bottom = kWidestView.halfHeight * size + 0.5f;
    int open = 0;
    // Samples both sides every half unit, at size 10 from y = -13 up to 10, which makes 47
    // heights. The top edge is not sampled, so the area may be open there.
    for (float y = -bottom; y <= kNarrowView.halfHeight * size; y += 0.5f)
      open += !InsideAny(catchArea, {-side, y}) + !InsideAny(catchArea, {side, y});
    // The lower left corner is sampled by both loops, so a gap there adds two to the count.
    for (float x = -side; x <= side; x += 0.5f) open += !InsideAny(catchArea, {x, -bottom});
    if (open) report.Fault(root, "the catch area leaves " + std::to_string(open) +
                                     " points just outside the picture open (it must frame the sides and the bottom)");
  }
  // Everything but the pins (which may start outside and slide in) fits the narrowest window, below the HUD.
  for (auto& child : root->transform().children()) {
    // Only the root's direct children are judged, each by the joint box of everything it draws, so
    // a fault names the top-level part and not the shape inside it that sticks out.
    const sluice::GameObject& part = child->gameObject();
    if (part.GetComponent<Pull_trigger_manager>() || part.GetComponent<Pull_trigger_base>()) continue;
    // Tutorial parts are exempt, including any child that has the swipe hand somewhere beneath it.
    if (part.GetComponent<TutorialManager>() || part.GetComponentInChildren<HandPointSwipeTutorial>()) continue;
    if (!part.activeSelf()) continue;
    Box box = DrawnBox(part);
    if (box.empty()) continue;
    const float x = kNarrowView.halfWidth * size + kEdgeSlack, y = kNarrowView.halfHeight * size + kEdgeSlack;
    // The upper limit is the HUD's line instead of the picture's edge. At size 10 a part may span
    // x from -5.725 to 5.725 and y from -10.1 to 9.3 (9.2 plus the slack).
    const bool fits = box.x0 >= -x && box.x1 <= x && box.y0 >= -y && box.y1 <= kHudTop * size + kEdgeSlack;
    if (!fits)
      report.Fault(&part, "is drawn outside the narrowest picture (" + std::to_string(box.x0) + ", " +
                              std::to_string(box.y0) + ") .. (" + std::to_string(box.x1) + ", " + std::to_string(box.y1) + ")");
  }
  // A pulled point pin ends wholly in the picture or wholly out of every window's picture, never half off.
  for (Pull_trigger_base* pin : pins) {
    auto* point = dynamic_cast<Pull_trigger_point*>(pin);
    // Skips pins with fewer than two path points, which were already reported above; the open
    // position read next is entry 1.
    if (!point || pin->List_poitns.size() < 2) continue;
    const sluice::Vec2 at = pin->transform().position().xy();
    const sluice::Vec2 open{pin->List_poitns[1].x, pin->List_poitns[1].y};
    // Works out the pulled pose without moving the pin: the box is shifted by the way from its
    // present position to the open point. A pin at (2, 1) that opens at (9, 1) is measured 7 units
    // to the right.
    const Box pulled = DrawnBox(pin->gameObject(), open - at);
    // The two views differ on purpose. At size 10 a pin resting between x = 6 and 7 is hidden in a
    // 9:16 window but shows on a tablet, so it has to stay within 5.625 or lie wholly beyond 7.5.
    if (!Inside(pulled, kNarrowView, size) && !Outside(pulled, kWidestView, size))
      report.Fault(&pin->gameObject(), "ends half off the picture when pulled (its open point must take it wholly "
                                       "out of the widest picture, or keep it wholly in the narrowest)");
  }
}

void CheckLevel(sluice::Engine& engine, const std::string& path, Report& report) {
  // Must be read before the build, since it marks where this template's own log lines begin.
  const size_t logStart = sluice::RecentLogLines().size();
  sluice::GameObject* root = engine.Instantiate(path);
  const auto& lines = sluice::RecentLogLines();
  for (size_t i = logStart; i < lines.size(); ++i)
    if (lines[i].find("content:") != std::string::npos) report.Fault(nullptr, lines[i]);
  if (!root) {
    // The log lines were taken over first, so the reasons for a failed build are already in the
    // report. The theme is not checked in this case.
    report.Fault(nullptr, "the template does not build");
    return;
  }
  CheckLevelObject(engine, root, report);
  engine.Destroy(root);
  // Runs a whole engine frame, so a call from within a frame would nest one in another.
  engine.Frame(0);
  // A level's own theme must name one.
  if (const auto json = engine.content().LoadJson(path)) {
    const auto theme = json->find("theme");
    // A level without a theme field passes null here; an empty answer means there is no fault.
    const std::string fault = ThemeFieldFault(engine.content(), theme != json->end() ? &*theme : nullptr);
    if (!fault.empty()) report.Fault(nullptr, fault);
  }
}

namespace {

// The director's `Levels` list in the start scene (the numbers n of "Level/Level{n}"), or nothing.
const nlohmann::json* DirectorLevels(const nlohmann::json& node) {
  // Searches depth first, and the first Levels array found wins. An item that is not an object has
  // none of these keys, which ends the recursion. The result points into the caller's JSON and is
  // valid only as long as that lives.
  for (const char* key : {"objects", "children", "components"})
    if (auto list = node.find(key); list != node.end() && list->is_array())
      for (const auto& item : *list) {
        if (item.is_object() && item.contains("Levels") && item["Levels"].is_array()) return &item["Levels"];
        if (const nlohmann::json* found = DirectorLevels(item)) return found;
      }
  return nullptr;
}

}  // namespace

// The stage catalogue against the levels it names: every stage's level exists, every shipped level is one
// stage's, the levels come in the campaign's order, and the stages are laid out as `DataShopController.Test()`
// lays them out.
int CheckCatalogue(sluice::Engine& engine, const std::string& contentDir, std::ostream& out) {
  Report report(contentDir + "/Data/DataShop.json", &out);
  const auto shopJson = engine.content().LoadJson("Data/DataShop");
  const auto startJson = engine.content().LoadJson("scenes/Start");
  const nlohmann::json* levels = startJson ? DirectorLevels(*startJson) : nullptr;
  // Nothing can be compared without both lists, so this ends the check. A start scene that does
  // not load gives the same message as one without Levels.
  if (!shopJson || !levels) {
    report.Fault(nullptr, !shopJson ? "the catalogue does not load" : "the start scene's director lists no Levels");
    return report.faults();
  }
  const DataShopController shop = DataShopController::FromJson(*shopJson, "Data/DataShop");
  DataShopController layout;
  layout.listDataStage.resize(shop.listDataStage.size());
  // Lays out a blank catalogue of the same length to get the expected type and index of each
  // stage, so the layout rule is not repeated here.
  layout.Test();
  const auto minigame = engine.content().LoadJson("Data/MiniGameResource");
  // -1 means the list is missing and mini-game stages go unchecked. An empty list gives 0 instead,
  // and then any mini-game stage is a fault.
  const auto games = minigame && minigame->contains("listLevels") && (*minigame)["listLevels"].is_array()
                         ? static_cast<int>((*minigame)["listLevels"].size())
                         : -1;
  std::vector<int> numbers;
  // An entry that is not an integer becomes -1 instead of being dropped, so the positions still
  // match the indices the stages use.
  for (const auto& n : *levels) numbers.push_back(n.is_number_integer() ? n.get<int>() : -1);
  const CampaignOrder order = ReadCampaignOrder(engine.content());
  for (const std::string& fault : order.faults) report.Fault(nullptr, fault);
  // Both ends of both ranges are given, so a difference in length counts as a mismatch too.
  if (!std::equal(numbers.begin(), numbers.end(), order.levels.begin(), order.levels.end()))
    report.Fault(nullptr, "the director's Levels do not follow the campaign's order (Data/Campaign): run "
                          "sluice_lay_out_stages");
  // Runs parallel to `numbers`: entry i counts the stages that load the level at position i.
  std::vector<int> stagesOf(numbers.size(), 0);
  for (size_t i = 0; i < shop.listDataStage.size(); ++i) {
    const StageData& stage = shop.listDataStage[i];
    const std::string where = "stage " + std::to_string(i + 1);
    if (stage.stageType != layout.listDataStage[i].stageType ||
        stage.indexLevelToLoad != layout.listDataStage[i].indexLevelToLoad)
      report.Fault(nullptr, where + " is not where the layout puts it (every fifth stage a mini-game level, "
                                    "the others the pin-pulling levels in order)");
    // This is a position in Levels, not a level number: with Levels [4, 9] an index of 1 loads
    // Level/Level9.
    const int index = stage.indexLevelToLoad;
    if (stage.stageType == StageData::StageType::Tugline) {
      if (index < 0 || index >= static_cast<int>(numbers.size())) {
        report.Fault(nullptr, where + " loads pin-pulling level index " + std::to_string(index) + ", which Levels does not have");
        // Leaves before the index is used as a subscript below.
        continue;
      }
      ++stagesOf[static_cast<size_t>(index)];
      if (!engine.content().Exists("Level/Level" + std::to_string(numbers[static_cast<size_t>(index)])))
        report.Fault(nullptr, where + " loads Level/Level" + std::to_string(numbers[static_cast<size_t>(index)]) +
                                  ", which does not exist");
    } else if (games >= 0 && (index < 0 || index >= games)) {
      report.Fault(nullptr, where + " loads mini-game level " + std::to_string(index) + " of " + std::to_string(games));
    }
  }
  if (games < 0) out << "Data/MiniGameResource has no listLevels: mini-game stages not checked\n";
  for (const auto& path : engine.content().List("Level")) {
    const std::string name = path.substr(path.find('/') + 1);
    // Keeps only "Level" followed by digits, such as "Level12". The bare name, "LevelEnd" and
    // "Level3b" are passed over without a fault.
    if (!name.starts_with("Level") || name.size() == 5 ||
        name.find_first_not_of("0123456789", 5) != std::string::npos)
      continue;
    int number = 0;
    // The name is known to hold only digits at this point, so the conversion can fail only when
    // the value does not fit an int.
    if (std::from_chars(name.data() + 5, name.data() + name.size(), number).ec != std::errc{}) {
      report.Fault(nullptr, path + " has a number too large for a level");
      continue;
    }
    const auto at = std::find(numbers.begin(), numbers.end(), number);
    const auto listed = std::count(numbers.begin(), numbers.end(), number);
    // Beyond this point the number is listed exactly once, which is what makes `at` a valid
    // position for the lookup in stagesOf.
    if (listed != 1) {
      report.Fault(nullptr, path + " is listed " + std::to_string(listed) + " times in the director's Levels");
      continue;
    }
    const int stages = stagesOf[static_cast<size_t>(at - numbers.begin())];
    // Catches a level that no stage loads (0) as well as one that several stages share.
    if (stages != 1) report.Fault(nullptr, path + " is the level of " + std::to_string(stages) + " stages, not one");
  }
  out << shop.listDataStage.size() << " stages\n";
  return report.faults();
}

namespace {

// Whether `path` names a template that builds and carries a `T`, else a fault naming the field.
template <class T>
void CheckTemplate(sluice::Engine& engine, Report& report, const std::string& field, const std::string& path,
                   const char* component) {
  if (path.empty()) return;  // the reader has said so
  if (!engine.content().Exists(path)) {
    report.Fault(nullptr, field + ": the template '" + path + "' does not exist");
    return;
  }
  sluice::GameObject* object = engine.Instantiate(path);
  if (!object) {
    report.Fault(nullptr, field + ": the template '" + path + "' does not build");
    return;
  }
  // The component must be on the template's root object; one on a child does not count.
  if (!object->GetComponent<T>())
    report.Fault(nullptr, field + ": the template '" + path + "' carries no " + component);
  engine.Destroy(object);
  engine.Frame(0);
}

}  // namespace

// The mini-game's data: what its reader refuses, and every template it makes while playing (one ball per
// size, one effect per effect index, the shadow), which the game could only log as not made.
int CheckMiniGame(sluice::Engine& engine, const std::string& contentDir, std::ostream& out) {
  Report report(contentDir + "/Data/MiniGameResource.json", &out);
  const auto json = engine.content().LoadJson("Data/MiniGameResource");
  if (!json) {
    report.Fault(nullptr, "the mini-game's data does not load");
    return report.faults();
  }
  const size_t logStart = sluice::RecentLogLines().size();
  const MiniGameResource resource = MiniGameResource::FromJson(*json, "Data/MiniGameResource");
  const auto& lines = sluice::RecentLogLines();
  // Takes every new line, unlike CheckLevel, which keeps only those with "content:": nothing but
  // the reader has run since the mark. The templates are built after this loop, so their log
  // output is not included.
  for (size_t i = logStart; i < lines.size(); ++i) report.Fault(nullptr, lines[i]);
  for (size_t i = 0; i < resource.prefabBallObstacle.size(); ++i)
    CheckTemplate<BallObstacle>(engine, report, "prefabBallObstacle[" + std::to_string(i) + "]",
                                resource.prefabBallObstacle[i], "BallObstacle");
  // A wrong count does not end the check; the templates that are listed are still tried below.
  if (resource.prefabFX.size() != kFxMiniConfigCount)
    report.Fault(nullptr, "prefabFX names " + std::to_string(resource.prefabFX.size()) + " templates, one per effect (" +
                              std::to_string(kFxMiniConfigCount) + ") is expected");
  for (size_t i = 0; i < resource.prefabFX.size(); ++i)
    CheckTemplate<FxRecycleAfterTime>(engine, report, "prefabFX[" + std::to_string(i) + "]", resource.prefabFX[i],
                                      "FxRecycleAfterTime");
  CheckTemplate<ShadowObject>(engine, report, "shadowObject", resource.shadowObject, "ShadowObject");
  return report.faults();
}

void Report::Fault(const sluice::GameObject* o, const std::string& message) {
  // The path is stored as text at once, so a finding stays readable after its level has been
  // destroyed. A null object stands for the file as a whole and is shown as "-".
  findings_.push_back({o ? PathOf(*o) : std::string("-"), message});
  if (out_) *out_ << file_ << ": " << findings_.back().object << ": " << message << "\n";
}

}  // namespace content_checks
