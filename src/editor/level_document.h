// A level template as the editor changes it: the level JSON the game loads, its placed elements (the root's
// children, and the pins under the pin manager) and every change as an undoable step.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace editor {

using Json = nlohmann::ordered_json;

// What an element is to the level: pins live under the pin manager, cups and sources are listed by the
// level's LevelManager.
enum class ElementKind { Part, Pin, Cup, Source };

struct Snap {
  float grid = 0.25f;     // world units
  float degrees = 15.0f;  // rotation steps
  float scale = 0.05f;
  static float To(float value, float step);
};

class LevelDocument {
 public:
  // A level with nothing placed: the level root with its camera size, a catch area framing the picture's
  // sides and bottom, and the pin manager.
  static LevelDocument Empty(int number);
  // The level in `text`, or nothing with `why` said when it is not a level template (a JSON object).
  static std::optional<LevelDocument> Parse(const std::string& text, std::string* why);

  // The text the game loads, as the editor saves it.
  std::string Text() const;
  const Json& json() const { return json_; }

  // Names of the placed elements, in the order they are drawn (root's children, then the pins).
  std::vector<std::string> Elements() const;
  const Json* Find(const std::string& name) const;
  // The template a placed element copies ("Prefabs/Pin"), or "" for an object of its own.
  std::string TemplateOf(const std::string& name) const;

  // Each change returns false and changes nothing when its element is missing.
  // Places a copy of `templatePath` at (x, y) and returns its new name (the template's name and a number).
  std::string Place(const std::string& templatePath, ElementKind kind, float x, float y);
  bool Move(const std::string& name, float x, float y);
  bool Rotate(const std::string& name, float degrees);
  bool Scale(const std::string& name, float sx, float sy);
  bool Delete(const std::string& name);
  // Sets one field of one of the element's components, adding the component override when it has none.
  bool SetField(const std::string& name, const std::string& component, const std::string& field, const Json& value);

  float PositionX(const std::string& name) const { return Vec(name, "position", 0, 0); }
  float PositionY(const std::string& name) const { return Vec(name, "position", 1, 0); }
  float Rotation(const std::string& name) const;
  float ScaleX(const std::string& name) const { return Vec(name, "scale", 0, 1); }
  float ScaleY(const std::string& name) const { return Vec(name, "scale", 1, 1); }
  // The override the element gives a component's field, or null.
  Json FieldOf(const std::string& name, const std::string& component, const std::string& field) const;

  // Undo and redo: every change above is one step.
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();
  // Whether there are changes since the last MarkSaved (or since it was opened).
  bool dirty() const { return json_ != saved_; }
  void MarkSaved() { saved_ = json_; }

 private:
  explicit LevelDocument(Json json) : json_(std::move(json)), saved_(json_) {}
  Json* FindMutable(const std::string& name);
  Json* Pins();
  Json* LevelManager();
  float Vec(const std::string& name, const char* key, size_t index, float fallback) const;
  void Remember();
  void Unlist(const std::string& name);

  Json json_;
  Json saved_;
  std::vector<Json> undo_;
  std::vector<Json> redo_;
};

}  // namespace editor
