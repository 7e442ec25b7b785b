/*
 * Runs the in-game level editor: it shows the level as a still preview, lets the user place, drag,
 * turn, scale and delete elements and step their fields, and can save, play-test or solve it. The
 * state lives in one static Session, so the document and its undo steps survive the scene change
 * of a play-test. Awake picks the level and fills the session, Start freezes time and binds the
 * buttons, and Update handles the pointer and the solver's result. Document edits end in Changed,
 * which rebuilds the preview and its findings before Refresh redraws markers and texts.
 */
#include "editor/level_editor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "content_checks.h"
#include "core/game_services.h"
#include "core/scene_request.h"
#include "editor/solver_run.h"
#include "engine/base/app_config.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"
#include "flow/data_manager.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"
#include "stage_layout.h"

namespace {

using editor::ElementKind;
using editor::Json;
using editor::LevelDocument;

// One problem shown in the findings text; one tied to an element also gets a ring on the level.
struct Finding {
  std::string element;  // "" for the level as a whole
  std::string message;
};

struct PaletteEntry {
  std::string path;  // "Prefabs/Pin"
  std::string name;  // "Pin"
  // Decides where Place puts the copy and whether the LevelManager lists it.
  ElementKind kind;
};

// What the editor keeps while it is open and across a play-test.
struct Session {
  // -1 while no level is held; Awake compares it with the requested level to decide whether the
  // session can go on.
  int level = -1;
  std::optional<LevelDocument> doc;
  // Name of the selected element, or "". Names are kept rather than pointers because each rebuild
  // replaces the preview's objects.
  std::string selected;
  std::string placing;  // the palette template armed for the next tap on the level, or ""
  std::vector<Finding> findings;
  // Lines of the message area: solver results, and also what Save and refused actions have to say.
  std::vector<std::string> solver;
  editor::SolverRun solverRun;
  std::string loadProblem;  // why the level's file could not be edited, shown until it is saved over
  // Position in the list FieldsOf gives for the selected element; clamped where it is used, since
  // that list can shrink.
  size_t field = 0;
  int palettePage = 0;
  bool open = false;  // the editor's scene is the current one
};

// A function-local static, so it outlives the LevelEditor component, which goes away with its
// scene.
Session& TheSession() {
  static Session session;
  return session;
}

// Forgets the level being edited (the solver's run, if any, finishes on its own).
void Reset(Session& s, int level) {
  s.level = level;
  s.doc.reset();
  s.selected.clear();
  s.placing.clear();
  s.findings.clear();
  s.solver.clear();
  s.loadProblem.clear();
  s.field = 0;
  s.palettePage = 0;
}

// The content path, without a file extension: level 7 is "Level/Level7".
std::string LevelPath(int level) { return "Level/Level" + std::to_string(level); }

// Every element template a level can place: the templates carrying no level part of their own (a tube's
// drops, an effect or a puff of steam, a thrown ball) are left out.
std::vector<PaletteEntry> Palette(sluice::Content& content) {
  std::vector<PaletteEntry> entries;
  for (const std::string& path : content.List("Prefabs")) {
    const std::string name = path.substr(path.find('/') + 1);
    if (name.starts_with("Drop") || name == "FireSteam" || name == "SteamPuff" || name == "ThrowBall") continue;
    ElementKind kind = ElementKind::Part;
    // The kind follows the template chain: PinDown is a Pin with its own path.
    std::string at = path;
    // Eight steps are enough for a real chain and end the walk if templates refer to each other in
    // a circle.
    for (int depth = 0; depth < 8 && !at.empty(); ++depth) {
      const auto json = content.LoadJson(at);
      if (!json || !json->is_object()) break;
      if (auto c = json->find("components"); c != json->end() && c->is_array())
        for (const auto& component : *c) {
          const std::string type = component.is_object() ? component.value("type", "") : "";
          // A pin component anywhere in the chain wins, while cup and source apply just as long as
          // nothing else was found.
          if (type.starts_with("Pull_trigge") || type == "Spaw_tube") kind = ElementKind::Pin;
          else if (type == "Water_holder" && kind == ElementKind::Part) kind = ElementKind::Cup;
          else if (type == "WaterManager" && kind == ElementKind::Part) kind = ElementKind::Source;
        }
      // Goes on with the parent template; "" ends the loop.
      at = json->contains("template") && (*json)["template"].is_string() ? (*json)["template"].get<std::string>() : "";
    }
    entries.push_back({path, name, kind});
  }
  return entries;
}

// The fields an inspector can step: the template chain's scalar and reference fields, the element's own
// overrides on top.
void CollectFields(sluice::Content& content, const std::string& templatePath, std::vector<std::pair<std::string, std::string>>& out,
                   int depth = 0) {
  // The depth limit stops a circular template chain.
  if (templatePath.empty() || depth > 8) return;
  const auto json = content.LoadJson(templatePath);
  if (!json || !json->is_object()) return;
  // The parent goes first, so inherited fields come before those the nearer template adds.
  if (json->contains("template") && (*json)["template"].is_string()) CollectFields(content, (*json)["template"], out, depth + 1);
  if (auto c = json->find("components"); c != json->end() && c->is_array())
    for (const auto& component : *c) {
      if (!component.is_object()) continue;
      const std::string type = component.value("type", "");
      // Looks and collision shapes are not offered for stepping.
      if (type.empty() || type.find("Renderer") != std::string::npos || type.find("Collider") != std::string::npos) continue;
      for (const auto& [key, value] : component.items()) {
        const bool editable = value.is_number() || value.is_boolean() || value.is_string() ||
                              (value.is_object() && value.contains("ref"));
        if (key == "type" || !editable) continue;
        // A field set again further down the chain keeps its first place and appears once.
        if (std::find(out.begin(), out.end(), std::pair{type, key}) == out.end()) out.emplace_back(type, key);
      }
    }
}

// The values a named enum field takes, in order.
const std::vector<std::string>* EnumValues(const std::string& component, const std::string& field) {
  // The two lists differ in letter case, and the spellings are written to the level as they stand,
  // so keep each one exact.
  static const std::vector<std::string> cup{"Red", "Blue", "Green"}, source{"red", "blue", "green", "oild"};
  if (component == "Water_holder" && field == "_Color") return &cup;
  if (component == "WaterManager" && field == "Color") return &source;
  return nullptr;
}

// Formats a field for the status line. A reference to Pin1 reads -> "Pin1", quotes included, and
// floats are rounded to three decimals, so 0.30000001 reads 0.3.
std::string Shown(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.contains("ref")) return "-> " + value["ref"].dump();
  if (value.is_number_float()) {
    std::ostringstream out;
    out << std::round(value.get<double>() * 1000) / 1000;
    return out.str();
  }
  return value.dump();
}

// Two decimals, so 1.5 reads 1.50 and the selection line keeps an even look.
std::string Fixed(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The element a finding's object path names ("Level7/Pins/Pin1/Handle" → "Pin1"), or "".
std::string ElementOfPath(const std::string& path, const std::vector<std::string>& elements) {
  std::istringstream in(path);
  std::string part;
  std::getline(in, part, '/');  // the level root
  // The first part that is an element wins. For Level7/Pins/Pin1/Handle, Pins is passed over
  // because the element list holds its pins instead, and Pin1 is returned.
  while (std::getline(in, part, '/'))
    if (std::find(elements.begin(), elements.end(), part) != elements.end()) return part;
  return "";
}

// The level's camera size (the picture's half height), as LevelManager reads it.
float CamSize(const LevelDocument& doc) {
  // The size is held between 1 and 100, which keeps the view and the picture frame usable whatever
  // number the file has.
  for (const auto& c : doc.json().value("components", Json::array()))
    if (c.is_object() && c.value("type", "") == "LevelManager" && c.contains("_Cam_Size") && c["_Cam_Size"].is_number())
      return std::clamp(c["_Cam_Size"].get<float>(), 1.0f, 100.0f);
  // The same size that an empty level is given.
  return 10;
}

// Draws a circle at a world position. The default fill has zero alpha, so it shows as a ring with
// the element visible through it.
sluice::GameObject* MakeMarker(sluice::Engine& engine, sluice::GameObject* parent, sluice::Vec2 at, float radius,
                               const std::string& color, int order, const std::string& fill = "#00000000") {
  const nlohmann::json marker = {
      {"name", "Marker"},
      {"position", {at.x, at.y, 0}},
      {"components", nlohmann::json::array({{{"type", "ShapeRenderer"}, {"shape", "Circle"}, {"radius", radius},
                                              {"color", fill}, {"outlineColor", color}, {"outlineWidth", 0.14},
                                              {"sortingOrder", order}}})}};
  return engine.Instantiate(marker, parent, "editor marker");
}

}  // namespace

void LevelEditor::Awake() {
  Session& s = TheSession();
  const SceneRequest* request = GameServices::Current().scene;
  int level = -1;
  // The prefix "Level/Level" is 11 characters long, so the level number starts at position 11.
  if (request && request->levelContent.starts_with("Level/Level")) {
    const std::string digits = request->levelContent.substr(11);
    // At most seven digits are accepted, which keeps stoi within the range of int.
    if (!digits.empty() && digits.size() < 8 && std::all_of(digits.begin(), digits.end(), ::isdigit)) level = std::stoi(digits);
  }
  if (level < 0) {
    sluice::LogWarning("editor: opened without a level number ('" + (request ? request->levelContent : std::string()) +
                       "'); editing level 0");
    level = 0;
  }
  sluice::Content& content = engine().content();
  // A play-test served the edited level in place of its file; the file is what the game loads again.
  content.Forget(LevelPath(level));
  // Coming back from a play-test of the same level keeps the document, its unsaved edits and its
  // undo steps; another level starts afresh.
  if (s.level != level || !s.doc) {
    Reset(s, level);
    if (auto file = content.Resolve(LevelPath(level)); file && std::filesystem::is_regular_file(*file)) {
      std::ifstream in(*file);
      std::stringstream text;
      text << in.rdbuf();
      std::string why;
      s.doc = LevelDocument::Parse(text.str(), &why);
      if (!s.doc) {
        // Kept in the session so that the warning stays among the findings through rebuilds until
        // a save succeeds.
        s.loadProblem = file->filename().string() + " is " + why + ": editing an empty level, saving replaces the file";
        sluice::LogWarning("editor: " + file->string() + ": " + why + "; starting an empty level");
      }
    }
    // Covers both a level without a file and a file that could not be parsed.
    if (!s.doc) s.doc = LevelDocument::Empty(level);
  }
  s.open = true;
  // The canvas must exist before Start, which looks up its buttons by name.
  ui.Reset(engine().Instantiate(uiTemplate));
  if (!ui) sluice::LogWarning("editor: the editor's canvas '" + uiTemplate + "' does not build");
}

void LevelEditor::Start() {
  // Read before time is stopped, so that leaving the editor can bring it back.
  savedTimeScale_ = engine().time.timeScale;
  // The level is shown as built, not played: nothing moves while it is edited.
  engine().time.timeScale = 0;
  Bind("btnEditorBack", &LevelEditor::Back);
  Bind("btnEditorUndo", &LevelEditor::Undo);
  Bind("btnEditorRedo", &LevelEditor::Redo);
  Bind("btnEditorSave", &LevelEditor::Save);
  Bind("btnEditorPlay", &LevelEditor::Play);
  Bind("btnEditorSolve", &LevelEditor::Solve);
  Bind("btnEditorPlace", &LevelEditor::PlaceAtCentre);
  Bind("btnEditorRotateLeft", &LevelEditor::RotateLeft);
  Bind("btnEditorRotateRight", &LevelEditor::RotateRight);
  Bind("btnEditorScaleDown", &LevelEditor::ScaleDown);
  Bind("btnEditorScaleUp", &LevelEditor::ScaleUp);
  Bind("btnEditorDelete", &LevelEditor::Delete);
  Bind("btnEditorFieldPrev", &LevelEditor::FieldPrev);
  Bind("btnEditorFieldNext", &LevelEditor::FieldNext);
  Bind("btnEditorFieldDown", &LevelEditor::FieldDown);
  Bind("btnEditorFieldUp", &LevelEditor::FieldUp);
  Bind("btnEditorPalettePrev", &LevelEditor::PalettePrev);
  Bind("btnEditorPaletteNext", &LevelEditor::PaletteNext);
  if (auto* cam = camera.Get()) {
    const float size = CamSize(*TheSession().doc);
    // The level is fitted into the part of a 1920-pixel-high screen between viewTop and
    // viewBottom. The minimum of 200 prevents a division by zero and an extreme zoom.
    const float band = std::max(200.0f, viewBottom - viewTop);
    // With size 10 and a band of 960 pixels the camera's size is 20, so the band shows 20 units,
    // the picture's full height.
    cam->orthographicSize = size * 1920.0f / band;
    const float unitsPerPixel = 2 * cam->orthographicSize / 1920.0f;
    // Shifts the camera so the level's centre falls in the middle of the band: for a band from 0
    // to 960 at size 20 the offset is -480 pixels, or -10 units, and the level appears in the
    // upper half.
    cam->transform().localPosition = {0, ((viewTop + viewBottom) * 0.5f - 960.0f) * unitsPerPixel, -10};
  }
  ShowPalette();
  Changed();
}

// Runs also when the editor goes away without Leave. Time is restored just if it is still stopped,
// so a scale set by Leave is not overwritten. The session stays, apart from its open flag.
void LevelEditor::OnDestroy() {
  TheSession().open = false;
  for (auto& cell : cells_) cell.Reset();
  if (engine().time.timeScale == 0) engine().time.timeScale = savedTimeScale_;
}

// Finds a button by its object's name and has it call `action`. A missing button is logged and the
// others still work. The listener holds this, so it must not be called after the component is
// gone.
void LevelEditor::Bind(const char* name, void (LevelEditor::*action)()) {
  sluice::GameObject* root = ui.Get();
  sluice::GameObject* found = nullptr;
  if (root) {
    std::vector<sluice::UIButton*> buttons;
    root->GetComponentsInChildren(buttons, true);
    for (auto* b : buttons)
      if (b->gameObject().name == name) found = &b->gameObject();
  }
  auto* button = found ? found->GetComponent<sluice::UIButton>() : nullptr;
  if (!button) {
    sluice::LogWarning(std::string("editor: the editor's canvas has no button ") + name);
    return;
  }
  button->AddListener([this, action] { (this->*action)(); });
}

// Sets each text object of that name; a name the canvas lacks is passed over silently.
void LevelEditor::SetText(const char* name, const std::string& text) {
  if (sluice::GameObject* root = ui.Get()) {
    std::vector<sluice::UIText*> texts;
    root->GetComponentsInChildren(texts, true);
    for (auto* t : texts)
      if (t->gameObject().name == name) t->text = text;
  }
}

sluice::Vec2 LevelEditor::PointerWorld() const { return engine().pointerWorld(); }

// Finds an element's object in the preview, looking where the document keeps elements: under the
// root and under Pins. Gives null for "" and while no preview is built, so callers must check.
sluice::GameObject* LevelEditor::ElementObject(const std::string& name) const {
  sluice::GameObject* root = preview_.Get();
  if (!root || name.empty()) return nullptr;
  for (sluice::Transform* child : root->transform().children()) {
    sluice::GameObject& o = child->gameObject();
    if (o.name == name) return &o;
    if (o.name == "Pins")
      for (sluice::Transform* pin : o.transform().children())
        if (pin->gameObject().name == name) return &pin->gameObject();
  }
  return nullptr;
}

// Call after each change to the document. A selection that no longer exists, for instance after
// undoing a placement, is dropped first. Rebuild has to precede Refresh, which looks up the new
// objects and shows the findings just gathered.
void LevelEditor::Changed() {
  Session& s = TheSession();
  const auto elements = s.doc->Elements();
  if (!s.selected.empty() && std::find(elements.begin(), elements.end(), s.selected) == elements.end()) s.selected.clear();
  Rebuild();
  Refresh();
}

void LevelEditor::Rebuild() {
  Session& s = TheSession();
  if (auto* old = preview_.Get()) engine().Destroy(old);
  // Marks the end of the log, so that the lines added by building the level can be told from older
  // ones.
  const size_t logStart = sluice::RecentLogLines().size();
  // The document uses the ordered JSON type and the engine the plain one; going through text
  // converts between them and builds from what a save would write.
  const nlohmann::json level = nlohmann::json::parse(s.doc->Text());
  sluice::GameObject* root = engine().Instantiate(level, nullptr, LevelPath(s.level) + " (edited)");
  s.findings.clear();
  if (!s.loadProblem.empty()) s.findings.push_back({"", s.loadProblem});
  const auto& lines = sluice::RecentLogLines();
  // Content warnings logged during the build become findings for the level as a whole.
  for (size_t i = logStart; i < lines.size(); ++i)
    if (lines[i].find("content:") != std::string::npos) s.findings.push_back({"", lines[i]});
  preview_.Reset(root);
  if (!root) {
    s.findings.push_back({"", "the level does not build"});
    // Without a root there is nothing to disable or check, and ElementObject answers null until a
    // build succeeds.
    return;
  }
  // Only drawing, shapes and what dresses the liquid and the cups' characters stay: no part of the level
  // plays, takes a tap, decides or sounds while it is edited.
  std::vector<sluice::Component*> parts;
  root->GetComponentsInChildren(parts, true);
  for (sluice::Component* c : parts)
    if (!c->IsRenderer() && !dynamic_cast<sluice::Collider2D*>(c) && !dynamic_cast<WaterManager*>(c) &&
        !dynamic_cast<Water_holder*>(c))
      c->SetEnabled(false);
  content_checks::Report report(LevelPath(s.level));
  content_checks::CheckLevelObject(engine(), root, report);
  const auto elements = s.doc->Elements();
  // The checks name object paths; these are traced back to the element the author can select.
  for (const auto& f : report.findings()) s.findings.push_back({ElementOfPath(f.object, elements), f.message});
}

// Redraws the markers and texts from the session without rebuilding the level, so it can also run
// during a drag. Markers hang from an object of their own rather than from the preview.
void LevelEditor::Refresh() {
  Session& s = TheSession();
  const LevelDocument& doc = *s.doc;
  if (auto* old = markers_.Get()) engine().Destroy(old);
  sluice::GameObject* markers = engine().CreateObject("EditorMarkers");
  markers_.Reset(markers);
  // The narrowest window's picture, where everything but the pins must fit.
  const float size = CamSize(doc);
  // For size 10 the frame is 11.25 by 20 units, a 9:16 picture.
  engine().Instantiate(
      nlohmann::json{{"name", "Picture"},
                     {"components", nlohmann::json::array({{{"type", "ShapeRenderer"}, {"shape", "Rect"}, {"size", {1.125 * size, 2 * size}},
                                                            {"color", "#00000000"}, {"outlineColor", "#1C2B3C80"},
                                                            {"outlineWidth", 0.06}, {"sortingOrder", 899}}})}},
      markers, "editor picture");
  // A source's liquid stands still until the level plays: its place shows as a disc of its colour.
  for (const std::string& name : doc.Elements())
    if (sluice::GameObject* o = ElementObject(name))
      if (auto* source = o->GetComponent<WaterManager>()) {
        sluice::Color c = source->GetColor();
        char fill[16];
        // Turns the colour's 0 to 1 parts into hex digits and adds a fixed alpha of 99, about 60
        // percent, so the source stays visible beneath.
        std::snprintf(fill, sizeof fill, "#%02X%02X%02X99", static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                      static_cast<int>(c.b * 255));
        MakeMarker(engine(), markers, o->transform().position().xy(), 0.9f, "#FFFFFFB0", 898, fill);
      }
  // Findings about the whole level have an empty element name and therefore get no ring.
  for (const Finding& f : s.findings)
    if (sluice::GameObject* o = ElementObject(f.element)) MakeMarker(engine(), markers, o->transform().position().xy(), 0.55f, "#E53935", 900);
  if (sluice::GameObject* o = ElementObject(s.selected)) MakeMarker(engine(), markers, o->transform().position().xy(), 0.8f, "#FFC107", 901);

  // The asterisk marks changes that are not saved.
  std::string status = "Level " + std::to_string(s.level) + (doc.dirty() ? " *" : "") + "   " +
                       std::to_string(doc.Elements().size()) + " elements";
  if (!s.placing.empty()) status += "   tap to place " + s.placing.substr(s.placing.find('/') + 1);
  SetText("txtEditorStatus", status);
  std::string findings;
  if (s.findings.empty()) findings = "No findings";
  // Shows at most four findings: with six there are four lines and then "(2 more)".
  for (size_t i = 0; i < s.findings.size() && i < 4; ++i)
    findings += (i ? "\n" : "") + (s.findings[i].element.empty() ? std::string("level") : s.findings[i].element) + ": " +
                s.findings[i].message;
  if (s.findings.size() > 4) findings += "\n(" + std::to_string(s.findings.size() - 4) + " more)";
  SetText("txtEditorFindings", findings);
  std::string solver;
  for (const auto& line : s.solver) solver += (solver.empty() ? "" : "\n") + line;
  // While a run is going, its progress note hides earlier messages.
  SetText("txtEditorSolver", s.solverRun.running() ? "solving..." : solver);

  if (s.selected.empty()) {
    SetText("txtEditorSelected", "Tap an element, or a template below and then the level");
    SetText("txtEditorField", "");
    return;
  }
  SetText("txtEditorSelected", s.selected + "  x " + Fixed(doc.PositionX(s.selected)) + "  y " + Fixed(doc.PositionY(s.selected)) +
                                   "  " + Fixed(doc.Rotation(s.selected)) + " deg  scale " + Fixed(doc.ScaleX(s.selected)) +
                                   " x " + Fixed(doc.ScaleY(s.selected)));
  const auto fields = FieldsOf(s.selected);
  if (fields.empty()) {
    SetText("txtEditorField", "no fields");
    return;
  }
  // An undo or another change can shorten the list, so the position is pulled back to its last
  // entry; the empty case has already returned.
  s.field = std::min(s.field, fields.size() - 1);
  const Field& f = fields[s.field];
  SetText("txtEditorField", f.component + "." + f.field + " = " + Shown(f.value) + "  (" + std::to_string(s.field + 1) +
                                "/" + std::to_string(fields.size()) + ")");
}

// Lists the element's fields that can be stepped, each with the value in force. Keys from the
// template chain come first, then keys found just on the element. The order matters, since
// Session::field is a position in this list.
std::vector<LevelEditor::Field> LevelEditor::FieldsOf(const std::string& name) const {
  const LevelDocument& doc = *TheSession().doc;
  std::vector<std::pair<std::string, std::string>> keys;
  CollectFields(engine().content(), doc.TemplateOf(name), keys);
  if (const Json* e = doc.Find(name); e && e->contains("components") && (*e)["components"].is_array())
    for (const auto& c : (*e)["components"])
      if (c.is_object())
        for (const auto& [key, value] : c.items())
          if (key != "type" && (value.is_number() || value.is_boolean() || value.is_string() || (value.is_object() && value.contains("ref"))) &&
              std::find(keys.begin(), keys.end(), std::pair{c.value("type", ""), key}) == keys.end())
            keys.emplace_back(c.value("type", ""), key);
  std::vector<Field> fields;
  for (const auto& [component, field] : keys) {
    // The element's own override has priority; null means the template chain has to be asked.
    Json value = doc.FieldOf(name, component, field);
    if (value.is_null()) {
      // The template's value: the first in the chain that sets it, nearest first.
      for (std::string at = doc.TemplateOf(name); value.is_null() && !at.empty();) {
        const auto json = engine().content().LoadJson(at);
        if (!json || !json->is_object()) break;
        // Going through text again turns the engine's JSON type into the editor's ordered one.
        for (const auto& c : json->value("components", nlohmann::json::array()))
          if (c.is_object() && c.value("type", "") == component && c.contains(field)) value = Json::parse(c[field].dump());
        at = json->contains("template") && (*json)["template"].is_string() ? (*json)["template"].get<std::string>() : "";
      }
    }
    // A reference inside the template (a cup's own character) is not the author's to repoint.
    if (value.is_object() && value.contains("ref") && !doc.Find(value.value("ref", ""))) continue;
    fields.push_back({component, field, value});
  }
  return fields;
}

// Rebuilds the visible palette page from scratch. It runs after a page turn and whenever the armed
// template changes, so that the Armed markers are right.
void LevelEditor::ShowPalette() {
  Session& s = TheSession();
  for (auto& cell : cells_)
    if (sluice::GameObject* o = cell.Get()) engine().Destroy(o);
  // Emptied before the early returns below, so no reference to a destroyed cell remains.
  cells_.clear();
  sluice::GameObject* grid = ui.Get() ? sluice::FindByPath(ui.Get(), "palette") : nullptr;
  if (!grid) {
    sluice::LogWarning("editor: the editor's canvas has no 'palette' object");
    return;
  }
  const auto entries = Palette(engine().content());
  const int perPage = std::max(1, paletteColumns * paletteRows);
  // Rounds up: 25 templates at 12 per page need 3 pages. An empty palette still counts as one
  // page.
  const int pages = std::max(1, (static_cast<int>(entries.size()) + perPage - 1) / perPage);
  // The page buttons change the number without a check and rely on this clamp.
  s.palettePage = std::clamp(s.palettePage, 0, pages - 1);
  SetText("txtEditorPalettePage", std::to_string(s.palettePage + 1) + "/" + std::to_string(pages));
  const int first = s.palettePage * perPage, last = std::min<int>(first + perPage, static_cast<int>(entries.size()));
  for (int i = first; i < last; ++i) {
    sluice::GameObject* cell = engine().Instantiate(cellTemplate, grid);
    if (!cell) return;
    // Cells fill row by row: with 4 columns, slot 6 is column 2 of row 1.
    const int slot = i - first, column = slot % paletteColumns, row = slot / paletteColumns;
    // Centres the grid on its parent: 4 columns stand at -1.5, -0.5, 0.5 and 1.5 times the
    // spacing.
    cell->transform().localPosition = {(column - (paletteColumns - 1) * 0.5f) * cellSpacing.x,
                                       (row - (paletteRows - 1) * 0.5f) * cellSpacing.y, 0};
    cell->name = entries[i].name;
    if (auto* g = sluice::FindByPath(cell, "Label"))
      if (auto* t = g->GetComponent<sluice::UIText>()) t->text = entries[i].name;
    if (auto* marker = sluice::FindByPath(cell, "Armed")) marker->SetActive(s.placing == entries[i].path);
    if (auto* button = cell->GetComponent<sluice::UIButton>()) {
      // Copied for the listener, because `entries` ends with this call.
      const std::string path = entries[i].path;
      button->AddListener([this, path] {
        Session& session = TheSession();
        // Tapping the armed template again disarms it.
        session.placing = session.placing == path ? "" : path;
        ShowPalette();
        Refresh();
      });
    }
    cells_.emplace_back(cell);
  }
}

// Makes `name` the selection, or clears it for "". The field position returns to the start for a
// different element but is kept when the same one is tapped again.
void LevelEditor::Select(const std::string& name) {
  Session& s = TheSession();
  if (s.selected != name) s.field = 0;
  s.selected = name;
  Refresh();
}

void LevelEditor::Update() {
  Session& s = TheSession();
  // The solver's outcome is polled each frame and is shown once there are lines to take.
  if (auto result = s.solverRun.TakeResult(); !result.empty()) {
    s.solver = std::move(result);
    Refresh();
  }
  if (engine().input.backPressed()) {
    Back();
    // Back may have reset the session and dropped the document, so nothing below may use it.
    return;
  }
  const sluice::Input& input = engine().input;
  const sluice::Vec2 at = PointerWorld();
  const editor::Snap snap;
  if (input.pointerPressed()) {
    // An armed template takes the press before any selection does.
    if (!s.placing.empty()) {
      ElementKind kind = ElementKind::Part;
      for (const auto& entry : Palette(engine().content()))
        if (entry.path == s.placing) kind = entry.kind;
      const std::string name = s.doc->Place(s.placing, kind, editor::Snap::To(at.x, snap.grid), editor::Snap::To(at.y, snap.grid));
      // One arming gives one placement.
      s.placing.clear();
      s.selected = name;
      s.field = 0;
      ShowPalette();
      Changed();
      // Returning here keeps the same press from also picking or dragging an element.
      return;
    }
    // The nearest element within reach of the press, by where it stands.
    std::string hit;
    // The reach in world units: an element 1.2 or more away is not hit. The loop lowers it to the
    // best distance so far, and on a tie the earlier element stays.
    float best = 1.2f;
    for (const std::string& name : s.doc->Elements())
      if (sluice::GameObject* o = ElementObject(name)) {
        const sluice::Vec2 p = o->transform().position().xy();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d < best) best = d, hit = name;
      }
    // A press on empty ground gives an empty name, which clears the selection.
    Select(hit);
    dragging_ = !hit.empty();
    dragName_ = hit;
    // The press point and the element's start are kept so that a drag moves it by the pointer's
    // travel, instead of making its centre jump to the pointer.
    pressWorld_ = at;
    dragStart_ = {s.doc->PositionX(hit), s.doc->PositionY(hit)};
  } else if (dragging_ && input.pointerHeld()) {
    // During the drag just the preview object moves. The document is written on release, so a
    // whole drag is one undo step.
    if (sluice::GameObject* o = ElementObject(dragName_)) {
      // Starting at 1 and pressed at 1.1, a pointer at 1.5 asks for 1.4, which the 0.25 grid turns
      // into 1.5.
      const float x = editor::Snap::To(dragStart_.x + at.x - pressWorld_.x, snap.grid);
      const float y = editor::Snap::To(dragStart_.y + at.y - pressWorld_.y, snap.grid);
      // Markers are redrawn just when the snapped place changes, not on each frame of the drag.
      if (x != o->transform().localPosition.x || y != o->transform().localPosition.y) {
        o->transform().localPosition = {x, y, o->transform().localPosition.z};
        Refresh();  // the rings go with it
      }
    }
  } else if (dragging_ && input.pointerReleased()) {
    dragging_ = false;
    const float x = editor::Snap::To(dragStart_.x + at.x - pressWorld_.x, snap.grid);
    const float y = editor::Snap::To(dragStart_.y + at.y - pressWorld_.y, snap.grid);
    // A drag that ends where it began adds no undo step and no rebuild.
    if (x != dragStart_.x || y != dragStart_.y) {
      s.doc->Move(dragName_, x, y);
      Changed();
    }
  }
}

void LevelEditor::Undo() {
  if (TheSession().doc->Undo()) Changed();
}

void LevelEditor::Redo() {
  if (TheSession().doc->Redo()) Changed();
}

// Writes the document over the level's file and makes the running game use it. On a write failure
// the document stays marked as changed. A level that had no file is also entered in the stage
// lists.
void LevelEditor::Save() {
  Session& s = TheSession();
  sluice::Content& content = engine().content();
  const std::filesystem::path file = content.root() / "Level" / ("Level" + std::to_string(s.level) + ".json");
  std::error_code ec;
  // Has to be asked before the stream below creates the file.
  const bool added = !std::filesystem::exists(file, ec);
  // Errors go to ec instead of being thrown; a missing folder then shows up as a failed write.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file);
  out << s.doc->Text();
  // Closing flushes the rest of the text, so the check that follows also catches an error at the
  // very end.
  out.close();
  if (!out) {
    sluice::LogWarning("editor: cannot write " + file.string());
    s.solver = {"cannot write " + file.string()};
    Refresh();
    return;
  }
  s.doc->MarkSaved();
  s.loadProblem.clear();
  // Drops the loaded copy, so the next load reads the new file.
  content.Forget(LevelPath(s.level));
  sluice::LogInfo("editor: saved " + file.string());
  std::vector<std::string> said{"saved " + file.filename().string()};
  if (added) {
    // A new level joins the director's Levels and the catalogue, laid out as the lay-out tool does.
    std::ostringstream summary, faults;
    const int code = LayOutStages(content.root(), summary, faults);
    // These are dropped so that they are read again after the lay-out.
    content.Forget("scenes/Start");
    content.Forget("Data/DataShop");
    // Just the first line of the summary fits the message area.
    if (!summary.str().empty()) said.push_back(summary.str().substr(0, summary.str().find('\n')));
    if (code != 0) sluice::LogWarning("editor: laying out the catalogue: " + faults.str());
    // The running director holds lists loaded earlier; refreshing them makes the new level
    // available without a restart.
    if (DataManager* director = DataManager::instance) {
      director->InitAllLevel();
      if (const auto shop = content.LoadJson("Data/DataShop"))
        director->dataShop = DataShopController::FromJson(*shop, "Data/DataShop");
    }
  }
  s.solver = said;
  Refresh();
}

void LevelEditor::Leave() {
  // Leaving restores time first: the director's scene change waits on game time.
  engine().time.timeScale = savedTimeScale_ > 0 ? savedTimeScale_ : 1;
  // Keeps the member equal to the running scale, so that OnDestroy has nothing left to correct.
  savedTimeScale_ = engine().time.timeScale;
}

// Plays the document as it stands, unsaved edits included. The session is not reset, so the return
// button leads back to the same edits.
void LevelEditor::Play() {
  Session& s = TheSession();
  DataManager* director = DataManager::instance;
  if (!director) return;
  // Serves the edited text under the level's usual path until Awake forgets it; the file on disk
  // is not touched.
  engine().content().Override(LevelPath(s.level), nlohmann::json::parse(s.doc->Text()));
  if (sluice::GameObject* back = engine().Instantiate(returnTemplate)) {
    // The return button has to outlast the change to the play scene.
    engine().DontDestroyOnLoad(back);
    const int level = s.level;
    std::vector<sluice::UIButton*> buttons;
    back->GetComponentsInChildren(buttons, true);
    sluice::Ref<sluice::GameObject> self(back);
    // The listener captures the level number and a Ref instead of this, because the editor
    // component is gone by the time it is pressed.
    for (auto* b : buttons)
      if (b->gameObject().name == "btnEditorReturn")
        b->AddListener([self, level] {
          DataManager* d = DataManager::instance;
          if (!d) return;
          if (sluice::GameObject* o = self.Get()) sluice::Engine::Get().Destroy(o);
          // The play-test may have left time slowed or stopped, and the scene change needs it to
          // run.
          sluice::Engine::Get().time.timeScale = 1;
          // Awake reads the level number back out of this path and finds the session still holding
          // that level.
          d->OpenScene({.scene = "Editor", .levelContent = LevelPath(level)});
        });
  }
  // Goes before OpenScene because the change of scene would not advance with time stopped.
  Leave();
  director->OpenScene({.scene = "GamePlay_Tugline", .firstLayer = UICanvasKey::INGAME, .levelContent = LevelPath(s.level)});
}

void LevelEditor::Solve() {
  Session& s = TheSession();
  std::string why;
  // The run is given the level number and the content folder, not the document, so it could not
  // see unsaved edits.
  if (s.doc->dirty() || !engine().content().Exists(LevelPath(s.level))) {
    s.solver = {"save the level before solving it"};
  } else if (s.solverRun.Start(s.level, engine().content().root(), sluice::AppConfig::headless, &why)) {
    // Shows a result that is ready at once; otherwise this clears the old lines and Update
    // collects the result later.
    s.solver = s.solverRun.TakeResult();
  } else {
    s.solver = {why};
  }
  Refresh();
}

// Places the armed template at the level's origin without a tap on the level, then selects it so
// it can be moved on.
void LevelEditor::PlaceAtCentre() {
  Session& s = TheSession();
  if (s.placing.empty()) {
    s.solver = {"pick a template in the palette first"};
    Refresh();
    return;
  }
  ElementKind kind = ElementKind::Part;
  for (const auto& entry : Palette(engine().content()))
    if (entry.path == s.placing) kind = entry.kind;
  s.selected = s.doc->Place(s.placing, kind, 0, 0);
  s.placing.clear();
  s.field = 0;
  ShowPalette();
  Changed();
}

// Adds a step and snaps to multiples of 15 degrees, so an element at 20 goes to 35 and lands on
// 30.
void LevelEditor::RotateLeft() {
  Session& s = TheSession();
  const editor::Snap snap;
  if (s.doc->Rotate(s.selected, editor::Snap::To(s.doc->Rotation(s.selected) + snap.degrees, snap.degrees))) Changed();
}

// The mirror of RotateLeft: an element at 0 goes to -15.
void LevelEditor::RotateRight() {
  Session& s = TheSession();
  const editor::Snap snap;
  if (s.doc->Rotate(s.selected, editor::Snap::To(s.doc->Rotation(s.selected) - snap.degrees, snap.degrees))) Changed();
}

void LevelEditor::ScaleDown() {
  Session& s = TheSession();
  const float step = 0.1f;
  // The floor of 0.05 keeps a scale from reaching zero or turning negative, which would hide or
  // flip the element. Each axis loses the same amount, so 1 by 2 becomes 0.9 by 1.9 and the
  // proportions shift.
  const float sx = std::max(0.05f, s.doc->ScaleX(s.selected) - step), sy = std::max(0.05f, s.doc->ScaleY(s.selected) - step);
  if (s.doc->Scale(s.selected, editor::Snap::To(sx, editor::Snap{}.scale), editor::Snap::To(sy, editor::Snap{}.scale))) Changed();
}

// Adds 0.1 to each axis and snaps to 0.05; there is no upper limit.
void LevelEditor::ScaleUp() {
  Session& s = TheSession();
  const float step = 0.1f;
  const float sx = s.doc->ScaleX(s.selected) + step, sy = s.doc->ScaleY(s.selected) + step;
  if (s.doc->Scale(s.selected, editor::Snap::To(sx, editor::Snap{}.scale), editor::Snap::To(sy, editor::Snap{}.scale))) Changed();
}

void LevelEditor::Delete() {
  Session& s = TheSession();
  if (s.doc->Delete(s.selected)) {
    // The name is cleared once the deletion has used it, so the rebuild starts with nothing
    // selected.
    s.selected.clear();
    Changed();
  }
}

void LevelEditor::FieldPrev() {
  Session& s = TheSession();
  const size_t n = FieldsOf(s.selected).size();
  // Adds n - 1 rather than taking 1 away, because the position is unsigned: from 0 of 5 fields
  // this gives 4.
  if (n) s.field = (s.field + n - 1) % n;
  Refresh();
}

void LevelEditor::FieldNext() {
  Session& s = TheSession();
  const size_t n = FieldsOf(s.selected).size();
  // Wraps from the last field to the first; with no fields the position is left alone and the
  // modulo by zero avoided.
  if (n) s.field = (s.field + 1) % n;
  Refresh();
}

void LevelEditor::FieldDown() { FieldStep(-1); }
void LevelEditor::FieldUp() { FieldStep(1); }

// Moves the shown field one step up or down and stores the result as an override on the element,
// so other copies of the template keep their value. What a step means depends on the type of the
// current value.
void LevelEditor::FieldStep(int direction) {
  Session& s = TheSession();
  const auto fields = FieldsOf(s.selected);
  if (fields.empty()) return;
  const Field& f = fields[std::min(s.field, fields.size() - 1)];
  Json value = f.value;
  if (value.is_boolean()) {
    // A flag has two states, so both directions toggle it.
    value = !value.get<bool>();
  } else if (value.is_number_integer()) {
    // Integers are handled before the general number case, which would match them too and turn
    // them into fractions.
    value = value.get<int64_t>() + direction;
  } else if (value.is_number()) {
    // Steps by 0.1 and snaps to 0.05: 0.32 going up becomes 0.42 and is stored as 0.4.
    value = editor::Snap::To(value.get<float>() + direction * 0.1f, 0.05f);
  } else if (value.is_string()) {
    const auto* values = EnumValues(f.component, f.field);
    // Text without a known list of values can't be stepped and is left as it is.
    if (!values) return;
    auto at = std::find(values->begin(), values->end(), value.get<std::string>());
    const int n = static_cast<int>(values->size());
    // Adding n before the second modulo handles the -1: stepping down from "red" gives (-1 % 4 +
    // 4) % 4 = 3, which is "oild". A value not in the list starts at the first.
    const int index = at == values->end() ? 0 : ((static_cast<int>(at - values->begin()) + direction) % n + n) % n;
    value = (*values)[static_cast<size_t>(index)];
  } else if (value.is_object() && value.contains("ref")) {
    // A reference picks among the level's objects.
    const auto names = s.doc->Elements();
    if (names.empty()) return;
    auto at = std::find(names.begin(), names.end(), value.value("ref", ""));
    const int n = static_cast<int>(names.size());
    // Wraps in the same way; a reference to no listed element starts at the first one.
    const int index = at == names.end() ? 0 : ((static_cast<int>(at - names.begin()) + direction) % n + n) % n;
    value = Json{{"ref", names[static_cast<size_t>(index)]}};
  } else {
    return;
  }
  if (s.doc->SetField(s.selected, f.component, f.field, value)) Changed();
}

// Can step below the first page; ShowPalette brings the number back into range.
void LevelEditor::PalettePrev() {
  --TheSession().palettePage;
  ShowPalette();
}

void LevelEditor::PaletteNext() {
  ++TheSession().palettePage;
  ShowPalette();
}

// Returns to the lobby and forgets the level, unsaved edits included. Without a director nothing
// is reset and the editor stays open.
void LevelEditor::Back() {
  DataManager* director = DataManager::instance;
  if (!director) return;
  Leave();
  // Level -1 matches no request, so the next opening reads the level from its file.
  Reset(TheSession(), -1);
  director->OpenScene({.scene = "Lobby", .firstLayer = UICanvasKey::CANVAS_LOBBY});
}

// Describes the editor's state as JSON, or gives null while the editor is closed. It is mostly
// read from the session, so it also works when no LevelEditor object is found; then the field is
// null.
nlohmann::json LevelEditor::Snapshot() {
  const Session& s = TheSession();
  if (!s.open || !s.doc) return nullptr;
  nlohmann::json findings = nlohmann::json::array();
  for (const Finding& f : s.findings)
    findings.push_back({{"element", f.element.empty() ? nlohmann::json(nullptr) : nlohmann::json(f.element)}, {"message", f.message}});
  nlohmann::json field = nullptr;
  if (LevelEditor* editor = sluice::Engine::Get().FindObjectOfType<LevelEditor>(); editor && !s.selected.empty()) {
    const auto fields = editor->FieldsOf(s.selected);
    if (!fields.empty()) {
      // Uses the same clamp as Refresh, so the reported field is the one on screen.
      const Field& f = fields[std::min(s.field, fields.size() - 1)];
      field = {{"component", f.component}, {"field", f.field}, {"value", nlohmann::json::parse(f.value.dump())}};
    }
  }
  return {{"level", s.level},
          {"field", field},
          {"elements", s.doc->Elements().size()},
          {"selected", s.selected.empty() ? nlohmann::json(nullptr) : nlohmann::json(s.selected)},
          {"placing", s.placing.empty() ? nlohmann::json(nullptr) : nlohmann::json(s.placing)},
          {"findings", findings},
          {"canUndo", s.doc->CanUndo()},
          {"canRedo", s.doc->CanRedo()},
          {"dirty", s.doc->dirty()},
          {"solver", s.solver},
          {"solving", s.solverRun.running()}};
}

void LevelEditor::Deserialize(sluice::FieldReader& r) {
  r.Field("camera", camera);
  r.Field("uiTemplate", uiTemplate);
  r.Field("cellTemplate", cellTemplate);
  r.Field("returnTemplate", returnTemplate);
  r.Field("paletteColumns", paletteColumns);
  r.Field("paletteRows", paletteRows);
  r.Field("cellSpacing", cellSpacing);
  r.Field("viewTop", viewTop);
  r.Field("viewBottom", viewBottom);
}
