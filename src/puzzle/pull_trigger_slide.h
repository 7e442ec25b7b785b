// A slider: dragged along its path of points one segment at a time, or shuttling by itself between the ends.
#pragma once

#include "engine/base/math.h"
#include "puzzle/pull_trigger_base.h"

namespace sluice {
class Rigidbody2D;
}

class Pull_trigger_slide : public Pull_trigger_base {
 public:
  bool IsRotate = true;
  bool IsSlide = false;
  float speed = 5;
  int Target_index = 0;
  int Current_index = 0;
  int wayMoving = 1;
  sluice::Rigidbody2D* Rigi = nullptr;
  sluice::Vec2 origin_pos;
  bool isSelfMove = false;
  bool isRightWay = false;

  void OnClick() override;
  const char* KindName() const override { return "slide"; }
  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Stop();
  // Index of the path point nearest to `aim`, starting from `startIndex`; on equal points the first one wins.
  int NearestPoint(sluice::Vec2 aim, int startIndex) const;
};
