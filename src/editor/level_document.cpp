/*
 * Edits a level as a JSON tree in memory and reads it back for display. A change first checks that
 * its element exists, then calls Remember to copy the whole tree onto the undo stack, and then
 * alters json_; Undo and Redo swap whole trees. Pointers from Find, Pins and LevelManager lead
 * into json_, so they are fetched after Remember and dropped before the next change. Cups and
 * sources are also listed by reference in the LevelManager component, which Place and Delete keep
 * in step with the children.
 */
#include "editor/level_document.h"

#include <cmath>

namespace editor {

namespace {

constexpr const char* kPins = "Pins";
// Each step holds a full copy of the level, so this bounds the memory used.
constexpr size_t kMaxUndo = 200;

// The checks run in this order because indexing a const object needs the key to be present.
bool IsArray(const Json& j, const char* key) { return j.is_object() && j.contains(key) && j[key].is_array(); }

bool HasComponent(const Json& object, const char* type) {
  if (!IsArray(object, "components")) return false;
  for (const Json& c : object["components"])
    if (c.is_object() && c.value("type", "") == type) return true;
  return false;
}

// A trigger box given by its centre and full size.
Json Box(double x, double y, double w, double h) {
  return {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"offset", {x, y}}, {"size", {w, h}}};
}

// Rounded to 1/1000 so saved numbers read as written (0.1, never 0.10000000149).
double Tidy(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

// Rounds to the nearest multiple: 1.37 with step 0.25 is 5.48 steps, so 5 steps or 1.25. A step of
// 0 or less just tidies the value.
float Snap::To(float value, float step) {
  return static_cast<float>(step > 0 ? Tidy(std::round(value / step) * step) : Tidy(value));
}

// The bottom box covers y -14 to -12; the side boxes start 6 units from the centre and reach out
// to 8.4. Json::array is spelled out because nested braces of string-led pairs would otherwise
// become an object.
LevelDocument LevelDocument::Empty(int number) {
  Json root = {{"name", "Level" + std::to_string(number)}};
  root["components"] = Json::array({
      {{"type", "LevelManager"}, {"_Cam_Size", 10}, {"_water_Holder", Json::array()}, {"_waterManager", Json::array()}},
      Box(0, -13, 40, 2), Box(-7.2, 1, 2.4, 30), Box(7.2, 1, 2.4, 30)});
  root["children"] = Json::array({{{"name", kPins}, {"components", Json::array({{{"type", "Pull_trigger_manager"}}})}}});
  return LevelDocument(std::move(root));
}

std::optional<LevelDocument> LevelDocument::Parse(const std::string& text, std::string* why) {
  // With exceptions off, bad text gives a discarded value, which the next check turns into a
  // refusal.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  // Missing children are accepted, since they are created when needed; another type is refused
  // because the edits treat it as a list.
  if (json.contains("children") && !json["children"].is_array()) {
    if (why) *why = "'children' is not a list";
    return std::nullopt;
  }
  return LevelDocument(std::move(json));
}

// The ordered JSON type keeps keys in their order, so saving an edited level doesn't reshuffle the
// file.
std::string LevelDocument::Text() const { return json_.dump(1) + "\n"; }

std::vector<std::string> LevelDocument::Elements() const {
  std::vector<std::string> names;
  if (!IsArray(json_, "children")) return names;
  for (const Json& child : json_["children"]) {
    if (!child.is_object()) continue;
    const std::string name = child.value("name", "");
    // The pin manager is replaced by its pins at its own place in the list. An object called
    // "Pins" without that component counts as an ordinary element.
    if (name == kPins && HasComponent(child, "Pull_trigger_manager")) {
      if (IsArray(child, "children"))
        for (const Json& pin : child["children"])
          if (pin.is_object() && pin.contains("name") && pin["name"].is_string()) names.push_back(pin["name"]);
    } else if (!name.empty()) {
      names.push_back(name);
    }
  }
  return names;
}

const Json* LevelDocument::Find(const std::string& name) const {
  // The cast is sound because FindMutable itself changes nothing.
  return const_cast<LevelDocument*>(this)->FindMutable(name);
}

Json* LevelDocument::FindMutable(const std::string& name) {
  if (!IsArray(json_, "children")) return nullptr;
  for (Json& child : json_["children"]) {
    if (!child.is_object()) continue;
    if (child.value("name", "") == kPins && IsArray(child, "children")) {
      for (Json& pin : child["children"])
        if (pin.is_object() && pin.value("name", "") == name) return &pin;
    } else if (child.value("name", "") == name) {
      return &child;
    }
  }
  return nullptr;
}

std::string LevelDocument::TemplateOf(const std::string& name) const {
  const Json* e = Find(name);
  return e && e->contains("template") && (*e)["template"].is_string() ? (*e)["template"].get<std::string>() : "";
}

// Returns the pin manager's list of children, creating the manager or the list if absent. Adding
// to the root's children can move the manager, so fetch this anew after such a change.
Json* LevelDocument::Pins() {
  if (!IsArray(json_, "children")) json_["children"] = Json::array();
  for (Json& child : json_["children"])
    if (child.is_object() && child.value("name", "") == kPins && HasComponent(child, "Pull_trigger_manager")) {
      if (!IsArray(child, "children")) child["children"] = Json::array();
      return &child["children"];
    }
  json_["children"].push_back({{"name", kPins}, {"components", Json::array({{{"type", "Pull_trigger_manager"}}})}});
  Json& pins = json_["children"].back();
  pins["children"] = Json::array();
  return &pins["children"];
}

// May add the component, so callers that edit run Remember first and an undo takes it away again.
Json* LevelDocument::LevelManager() {
  if (!IsArray(json_, "components")) json_["components"] = Json::array();
  for (Json& c : json_["components"])
    if (c.is_object() && c.value("type", "") == "LevelManager") return &c;
  json_["components"].push_back({{"type", "LevelManager"}, {"_Cam_Size", 10}});
  return &json_["components"].back();
}

// Must run before the change it protects. The 201st step drops the oldest, and a new change ends
// the chance to redo.
void LevelDocument::Remember() {
  undo_.push_back(json_);
  if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
  redo_.clear();
}

std::string LevelDocument::Place(const std::string& templatePath, ElementKind kind, float x, float y) {
  const std::string stem = templatePath.substr(templatePath.find_last_of('/') + 1);
  std::string name;
  // Takes the first free number: with Pin1 and Pin3 placed, the next copy of "Prefabs/Pin" is
  // Pin2.
  for (int n = 1; name.empty() || Find(name); ++n) name = stem + std::to_string(n);
  Remember();
  Json element = {{"template", templatePath}, {"name", name}, {"position", {Tidy(x), Tidy(y), 0}}};
  if (kind == ElementKind::Pin) {
    Pins()->push_back(std::move(element));
  } else {
    json_["children"].push_back(std::move(element));
    // Pins and plain parts need no entry in the manager's lists.
    if (kind != ElementKind::Part) {
      Json& manager = *LevelManager();
      const char* list = kind == ElementKind::Cup ? "_water_Holder" : "_waterManager";
      if (!IsArray(manager, list)) manager[list] = Json::array();
      manager[list].push_back({{"ref", name}});
    }
  }
  return name;
}

bool LevelDocument::Move(const std::string& name, float x, float y) {
  if (!Find(name)) return false;
  Remember();
  Json& e = *FindMutable(name);
  // Depth is kept, so moving an element doesn't change its z; without one it is 0.
  const double z = IsArray(e, "position") && e["position"].size() > 2 && e["position"][2].is_number() ? e["position"][2].get<double>() : 0;
  e["position"] = {Tidy(x), Tidy(y), z};
  return true;
}

// The angle is folded into -180 to 180, so 270 is stored as -90 and 375 as 15.
bool LevelDocument::Rotate(const std::string& name, float degrees) {
  if (!Find(name)) return false;
  Remember();
  (*FindMutable(name))["rotation"] = {0, 0, Tidy(std::remainder(static_cast<double>(degrees), 360.0))};
  return true;
}

bool LevelDocument::Scale(const std::string& name, float sx, float sy) {
  if (!Find(name)) return false;
  Remember();
  (*FindMutable(name))["scale"] = {Tidy(sx), Tidy(sy), 1};
  return true;
}

// Rebuilds both lists without the entries that refer to `name`, so that the manager keeps no
// reference to a deleted element.
void LevelDocument::Unlist(const std::string& name) {
  Json& manager = *LevelManager();
  for (const char* list : {"_water_Holder", "_waterManager"}) {
    if (!IsArray(manager, list)) continue;
    Json kept = Json::array();
    for (const Json& ref : manager[list])
      if (!(ref.is_object() && ref.value("ref", "") == name)) kept.push_back(ref);
    manager[list] = std::move(kept);
  }
}

bool LevelDocument::Delete(const std::string& name) {
  if (!Find(name)) return false;
  Remember();
  auto erase = [&name](Json& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->is_object() && it->value("name", "") == name) {
        // Returning at once matters: erasing invalidates the loop's iterators.
        list.erase(it);
        return true;
      }
    return false;
  };
  if (!erase(json_["children"])) erase(*Pins());
  Unlist(name);
  return true;
}

// Writes an override on the element and leaves its template alone. A component added here holds
// just its type and this field.
bool LevelDocument::SetField(const std::string& name, const std::string& component, const std::string& field,
                             const Json& value) {
  if (!Find(name)) return false;
  Remember();
  Json& e = *FindMutable(name);
  if (!IsArray(e, "components")) e["components"] = Json::array();
  for (Json& c : e["components"])
    if (c.is_object() && c.value("type", "") == component) {
      c[field] = value;
      return true;
    }
  e["components"].push_back({{"type", component}, {field, value}});
  return true;
}

// Gives the fallback when the element, the list, the index or a numeric entry is absent.
float LevelDocument::Vec(const std::string& name, const char* key, size_t index, float fallback) const {
  const Json* e = Find(name);
  if (!e || !IsArray(*e, key) || (*e)[key].size() <= index || !(*e)[key][index].is_number()) return fallback;
  return (*e)[key][index].get<float>();
}

float LevelDocument::Rotation(const std::string& name) const {
  const Json* e = Find(name);
  // Rotation may be one number or a list of three, whose last entry is the angle in the plane.
  if (e && e->contains("rotation") && (*e)["rotation"].is_number()) return (*e)["rotation"].get<float>();
  return Vec(name, "rotation", 2, 0);
}

// Looks at the element's own overrides, not at its template.
Json LevelDocument::FieldOf(const std::string& name, const std::string& component, const std::string& field) const {
  const Json* e = Find(name);
  if (!e || !IsArray(*e, "components")) return nullptr;
  for (const Json& c : (*e)["components"])
    if (c.is_object() && c.value("type", "") == component && c.contains(field)) return c[field];
  return nullptr;
}

// saved_ stays as it is, so undoing back to the saved state makes the document clean again.
bool LevelDocument::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(json_));
  json_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool LevelDocument::Redo() {
  if (redo_.empty()) return false;
  // No size check is needed: a redo returns a step that an undo took off, so the stack stays
  // within its limit.
  undo_.push_back(std::move(json_));
  json_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}

}  // namespace editor
