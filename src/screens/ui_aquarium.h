// The aquarium layer: a fish tank in which the characters of every skin the player owns swim about and
// idle, each drifting to a new spot with a gentle tween and turning to face its way, among rising bubbles.
#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

namespace sluice {
class SkeletonGraphic;
}

class UI_Aquarium : public AbsUICanvas {
 public:
  sluice::Ref<sluice::UIButton> btnClose;
  sluice::Ref<sluice::UIElement> swimArea;  // the swimmers stay inside this rectangle
  sluice::Ref<sluice::GameObject> bubbles;  // each child rises from where it is authored, over and over
  float bubbleRise = 900;                   // reference pixels a bubble travels
  float swimmerPixelsPerUnit = 75;
  float swimSpeed = 140;  // reference pixels per second, give or take a third

  void StartLayer() override;
  void ShowLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;

  // The characters now in the tank, in the order of the owned skins.
  std::vector<sluice::SkeletonGraphic*> Swimmers() const;

 private:
  void FillTank();
  void SwimOn(sluice::Ref<sluice::GameObject> swimmer);
  sluice::Vec2 RandomSpot() const;
  std::vector<sluice::Ref<sluice::GameObject>> swimmers_;
};
