// The level editor (development builds, `sluice --edit N`, the level chooser's Edit button): the level being
// edited drawn as the game builds it (frozen), a palette of every element template, placing, dragging,
// rotating, scaling and deleting elements with the pointer on snapped steps, a one-field inspector, undo and
// redo, the validator's findings on the elements they concern, the solver on demand, play-testing and saving.
// Its state outlives the scene (a play-test returns to it as it was).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/level_document.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {
class Camera;
class UIText;
}  // namespace sluice

class LevelEditor : public sluice::Component {
 public:
  sluice::Ref<sluice::Camera> camera;
  std::string uiTemplate = "UI/Editor";  // the editor's canvas: its buttons and texts are found by name
  std::string cellTemplate = "UI/EditorCell";
  std::string returnTemplate = "UI/EditorReturn";  // the play-test's way back
  int paletteColumns = 6;
  int paletteRows = 2;
  sluice::Vec2 cellSpacing{150, 105};
  // The band of the screen the level is drawn in, in reference pixels from the top (the rest is the editor's).
  float viewTop = 440;
  float viewBottom = 1415;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

  // The snapshot's `editor`: null outside the editor.
  static nlohmann::json Snapshot();

 private:
  struct Field {
    std::string component, field;
    editor::Json value;
  };
  void Bind(const char* name, void (LevelEditor::*action)());
  void Changed();
  void Rebuild();
  void Refresh();
  void ShowPalette();
  void Select(const std::string& name);
  std::vector<Field> FieldsOf(const std::string& name) const;
  sluice::GameObject* ElementObject(const std::string& name) const;
  void SetText(const char* path, const std::string& text);
  sluice::Vec2 PointerWorld() const;
  void Leave();

  void Undo();
  void Redo();
  void Save();
  void Play();
  void Solve();
  void PlaceAtCentre();
  void RotateLeft();
  void RotateRight();
  void ScaleDown();
  void ScaleUp();
  void Delete();
  void FieldPrev();
  void FieldNext();
  void FieldDown();
  void FieldUp();
  void FieldStep(int direction);
  void PalettePrev();
  void PaletteNext();
  void Back();

  sluice::Ref<sluice::GameObject> ui;
  sluice::Ref<sluice::GameObject> preview_;
  sluice::Ref<sluice::GameObject> markers_;
  std::vector<sluice::Ref<sluice::GameObject>> cells_;
  float savedTimeScale_ = 1;
  bool dragging_ = false;
  std::string dragName_;
  sluice::Vec2 pressWorld_{}, dragStart_{};
};
