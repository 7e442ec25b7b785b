// The shop: a rewarded video pays 50 gems. It shows the gem count and offers the video; ButtonGoShop opens it
// from anywhere.
#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;

class UI_Shop : public AbsUICanvas {
 public:
  static constexpr int kGemsPerVideo = 50;

  sluice::Ref<sluice::UIButton> btnClose;
  sluice::Ref<sluice::UIButton> btnWatchVideoToGetCoin;
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;

  void StartLayer() override;
  void ShowLayer() override;
  void OnWatchVideoToHaveCoin();
  void OnWatchVideoDone();
  void Deserialize(sluice::FieldReader& reader) override;
};

// A go-to-shop button: the button on its own object opens the shop.
class ButtonGoShop : public sluice::Component {
 public:
  sluice::UIButton* btnEvent = nullptr;

  void Awake() override;
  void OnGoShop();
};
