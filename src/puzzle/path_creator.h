// A pin's path: points given as offsets from the object's position.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"

class PathCreator : public sluice::Component {
 public:
  std::vector<sluice::Vec3> _List_Points;

  sluice::Vec3 originalTransformPosition() const { return _originalTransformPosition; }
  bool originalTransformPositionStatus() const { return _originalTransformPositionStatus; }
  // The points in world coordinates, from the object's current position.
  std::vector<sluice::Vec3> GetListPosition() const;
  virtual void Initialization();

  void Start() override { Initialization(); }
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Vec3 _originalTransformPosition;
  bool _originalTransformPositionStatus = false;
};
