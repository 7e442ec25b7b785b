#include "puzzle/path_creator.h"

#include "engine/scene/registry.h"

std::vector<sluice::Vec3> PathCreator::GetListPosition() const {
  std::vector<sluice::Vec3> points;
  const sluice::Vec3 origin = transform().position();
  for (const auto& p : _List_Points) points.push_back(p + origin);
  return points;
}

void PathCreator::Initialization() {
  if (_List_Points.empty()) return;
  if (!_originalTransformPositionStatus) {
    _originalTransformPosition = transform().position();
    _originalTransformPositionStatus = true;
  }
  transform().SetPosition(_originalTransformPosition);
}

void PathCreator::Deserialize(sluice::FieldReader& r) { r.Field("_List_Points", _List_Points); }
