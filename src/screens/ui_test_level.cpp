#include "screens/ui_test_level.h"

#include <algorithm>
#include <cstdint>

#include "core/user_profile_controller.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "flow/data_manager.h"
#include "sound/audio_assistant.h"
#include "ui/star_row.h"

namespace {

// Whether the director can open stage `stage`: a pin-pulling stage must name one of its levels (the
// mini-game checks its own list of levels when it starts).
bool Playable(const DataManager& director, int stage) {
  switch (director.dataShop.listDataStage[stage].stageType) {
    case StageData::StageType::Tugline: return !director.LevelContentName(stage).empty();
    case StageData::StageType::Ball_Blast: return true;
  }
  return false;
}

}  // namespace

void UI_TestLevel::StartLayer() {
  AbsUICanvas::StartLayer();
  if (auto* close = btnClose.Get()) close->AddListener([this] { Close(); });
  if (auto* prev = btnPrev.Get()) prev->AddListener([this] { ShowPage(page_ - 1); });
  if (auto* next = btnNext.Get()) next->AddListener([this] { ShowPage(page_ + 1); });
  if (auto* edit = btnEditLevel.Get()) edit->AddListener([this] { OpenEditor(false); });
  if (auto* add = btnNewLevel.Get()) add->AddListener([this] { OpenEditor(true); });
}

void UI_TestLevel::OpenEditor(bool newLevel) {
  AudioAssistant::Shot(NameSound::UI_Touch);
  DataManager* director = dataGlobal;
  if (!director) return;
  std::string level;
  if (newLevel) {
    const auto last = std::max_element(director->Levels.begin(), director->Levels.end());
    level = "Level/Level" + std::to_string(last == director->Levels.end() ? 1 : int64_t{*last} + 1);
  } else {
    level = services.profile ? director->GetLevelContentName() : std::string();
    // A mini-game stage has no level of its own: the first level is edited instead.
    if (level.empty() && !director->Levels.empty()) level = "Level/Level" + std::to_string(director->Levels.front());
  }
  if (level.empty()) return;
  Close();
  director->OpenScene({.scene = "Editor", .levelContent = level});
}

void UI_TestLevel::ShowLayer() {
  AbsUICanvas::ShowLayer();
  const int perPage = std::max(1, columns * rows);
  const int current = services.profile ? dataGlobal->GetLevelToPlay() : 0;
  ShowPage(current / perPage);
}

int UI_TestLevel::pageCount() const {
  const int stages = dataGlobal ? dataGlobal->amountLevel() : 0;
  const int perPage = std::max(1, columns * rows);
  // Rounds up: 45 stages at 20 a page give (45 + 19) / 20 = 3 pages. An empty catalogue still
  // counts as one page, which keeps the clamp range in ShowPage valid.
  return std::max(1, (stages + perPage - 1) / perPage);
}

void UI_TestLevel::ShowPage(int page) {
  page_ = std::clamp(page, 0, pageCount() - 1);
  for (auto& cell : cells_)
    if (sluice::GameObject* o = cell.Get()) engine().Destroy(o);
  cells_.clear();
  if (auto* label = txtPage.Get()) label->text = std::to_string(page_ + 1) + " / " + std::to_string(pageCount());
  if (auto* prev = btnPrev.Get()) prev->gameObject().SetActive(page_ > 0);
  if (auto* next = btnNext.Get()) next->gameObject().SetActive(page_ + 1 < pageCount());
  sluice::GameObject* parent = grid.Get();
  if (!parent || !dataGlobal || !services.profile) return;
  const auto& stages = services.catalogue->listDataStage;
  const int perPage = std::max(1, columns * rows);
  const int first = page_ * perPage, last = std::min<int>(first + perPage, static_cast<int>(stages.size()));
  const int current = dataGlobal->GetLevelToPlay();
  for (int i = first; i < last; ++i) {
    sluice::GameObject* cell = engine().Instantiate(cellTemplate, parent);
    if (!cell) return;
    const int slot = i - first, column = slot % columns, row = slot / columns;
    cell->transform().localPosition = {(column - (columns - 1) * 0.5f) * cellSpacing.x,
                                       (row - (rows - 1) * 0.5f) * cellSpacing.y, 0};
    cell->name = "Stage" + std::to_string(i + 1);
    const bool blast = stages[i].stageType == StageData::StageType::Ball_Blast;
    const bool playable = Playable(*dataGlobal, i);
    if (auto* g = sluice::FindByPath(cell, "Label"))
      if (auto* t = g->GetComponent<sluice::UIText>()) t->text = std::to_string(i + 1);
    if (auto* g = sluice::FindByPath(cell, "Kind"))
      if (auto* t = g->GetComponent<sluice::UIText>())
        t->text = playable ? (blast ? "Blast " : "Pins ") + std::to_string(int64_t{stages[i].indexLevelToLoad} + 1) : "?";
    if (auto* marker = sluice::FindByPath(cell, "Current")) marker->SetActive(i == current);
    const int best = services.profile->BestStars(i);
    for (int s = 1; s <= 3; ++s)
      if (auto* star = sluice::FindByPath(cell, "Stars/Star" + std::to_string(s))) StarRow::Show(*star, s <= best);
    if (auto* button = cell->GetComponent<sluice::UIButton>()) {
      button->interactable = playable;
      button->AddListener([this, i] { PickStage(i); });
    }
    cells_.emplace_back(cell);
  }
}

void UI_TestLevel::PickStage(int index) {
  AudioAssistant::Shot(NameSound::UI_Touch);
  DataManager* director = dataGlobal;
  if (!director || !services.profile || index < 0 || index >= director->amountLevel()) return;
  if (!Playable(*director, index)) {
    sluice::LogWarning("level chooser: stage " + std::to_string(index) + " names no level it can open; not picked");
    return;
  }
  UserProfileController& profile = *services.profile;
  // The chooser moves the player's progress to the stage instead of forcing a level content for one load:
  // the director then picks it like any other stage, so both modes load their own level (the mini-game reads
  // its level from the stage too), and a win goes on to the stage after it. With the catalogue finished the
  // random draw's current stage is set instead, so the finished state stays.
  if (profile.dataPlayer.lastLevelReached < director->amountLevel())
    profile.UpdateBaseItem(USER_DATA_SIMPLE::LAST_LEVEL_REACHED, index - profile.dataPlayer.lastLevelReached);
  profile.UpdateBaseItem(USER_DATA_SIMPLE::CURRENT_LEVEL, index);
  Close();
  director->LoadLevelWithIndex();
}

void UI_TestLevel::Deserialize(sluice::FieldReader& r) {
  r.Field("btnClose", btnClose);
  r.Field("btnPrev", btnPrev);
  r.Field("btnNext", btnNext);
  r.Field("txtPage", txtPage);
  r.Field("btnEditLevel", btnEditLevel);
  r.Field("btnNewLevel", btnNewLevel);
  r.Field("grid", grid);
  r.Field("cellTemplate", cellTemplate);
  r.Field("columns", columns);
  r.Field("rows", rows);
  r.Field("cellSpacing", cellSpacing);
  AbsUICanvas::Deserialize(r);
}
