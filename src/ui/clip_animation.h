// A clip player in the manner of a legacy animation component: Play(name) starts every ClipTrack of that
// clip on this object and below it, and calls `onClipEnd` once the last track that ends has ended.
// `autoPlay` names a clip played each time the object is switched on (hints that bob by themselves).
#pragma once

#include <functional>
#include <string>

#include "engine/scene/game_object.h"

class ClipAnimation : public sluice::Component {
 public:
  std::function<void()> onClipEnd;
  std::string autoPlay;

  // False, with a log line, when no track belongs to the clip (the end callback then runs at once).
  bool Play(const std::string& clip);

  void OnEnable() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Routine EndAfter(float seconds);
  sluice::RoutineId ending_;
};
