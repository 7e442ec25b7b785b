// The developer's level chooser: every stage of the catalogue as a page of buttons (number and kind);
// picking one makes it the stage to play and opens it. Opened with F2 in development builds.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

class UI_TestLevel : public AbsUICanvas {
 public:
  sluice::Ref<sluice::UIButton> btnClose;
  sluice::Ref<sluice::UIButton> btnPrev;
  sluice::Ref<sluice::UIButton> btnNext;
  sluice::Ref<sluice::UIText> txtPage;
  // The level editor on the stage in progress's level, or on a new level after the last.
  sluice::Ref<sluice::UIButton> btnEditLevel;
  sluice::Ref<sluice::UIButton> btnNewLevel;
  sluice::Ref<sluice::GameObject> grid;  // the cells are built below it, centred on it
  // A button with "Label" and "Kind" texts and a "Current" marker shown on the stage the director would pick.
  std::string cellTemplate = "UI/TestLevelCell";
  int columns = 4;
  int rows = 5;
  sluice::Vec2 cellSpacing{210, 190};

  void StartLayer() override;
  void ShowLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;

  // Makes stage `index` the one to play and loads it.
  void PickStage(int index);
  int pageCount() const;

 private:
  void ShowPage(int page);
  void OpenEditor(bool newLevel);
  int page_ = 0;
  std::vector<sluice::Ref<sluice::GameObject>> cells_;
};
