// The skins layer: fifteen cells, one per skin; an owned skin can be chosen, a locked one only unlocked
// at random for gems, at the price the list gives for the number already owned. A demo character changes
// its look and animation every 4 seconds, each time the layer is shown; a skin won here is revealed on it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;
class SkinReveal;
class UI_ChooseSkin;
namespace sluice {
class SkeletonGraphic;
class UIParticleEffect;
}  // namespace sluice

// The skeletons the demo character may take (content paths).
struct ChooseSkinResource {
  std::vector<std::string> listDataAssetSkin;
};

// One skin cell.
class UI_SkinElement : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> objBeChoosing;
  sluice::Ref<sluice::GameObject> objDark;
  sluice::Ref<sluice::SkeletonGraphic> skeletonGraphic;
  sluice::Ref<sluice::UIButton> btnChoose;
  sluice::Ref<sluice::UIText> txtName;
  int index = 0;
  UI_ChooseSkin* controller = nullptr;

  void SetUpdateData(int index, UI_ChooseSkin* controller, const std::string& name);
  void SetState(bool isBought, bool isBeChoose);
  void OnClickChooseIndex();
  void Deserialize(sluice::FieldReader& reader) override;
};

class UI_ChooseSkin : public AbsUICanvas {
 public:
  std::vector<sluice::Ref<sluice::GameObject>> listPosition;
  std::string ui_SkinElement;  // template of one cell
  std::vector<UI_SkinElement*> listElement;
  ChooseSkinResource resource;
  sluice::Ref<sluice::UIButton> btnClose;
  sluice::Ref<sluice::UIButton> btnUnlockRandom;
  sluice::Ref<sluice::UIText> txtPriceBuyRandom;
  sluice::Ref<sluice::GameObject> objTextUnlockedAll;
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;
  sluice::Ref<sluice::UIParticleEffect> congratulationFx;
  sluice::Ref<sluice::SkeletonGraphic> skeletonGraphicDemo;
  std::vector<std::string> listAnimationDemo;
  sluice::Ref<SkinReveal> reveal;  // plays on the demo character after a random unlock

  void StartLayer() override;
  void ShowLayer() override;
  void UpdateState();
  void OnClickSelect(int index);
  void OnClickBuyRandom();
  void Deserialize(sluice::FieldReader& reader) override;

  // For the QA snapshot: the shown skins layer's demo and the reveal playing on any layer, or null when
  // neither is on screen.
  static nlohmann::json Snapshot();

 private:
  sluice::Routine I_ChangeSkinOverTime();
  void ChangeDemo();

  sluice::RoutineId demoRoutine_{};
  int demoAsset_ = -1, demoAnimation_ = -1;  // the demo's current look, as indices into the two lists
  int demoChanges_ = 0;
};
