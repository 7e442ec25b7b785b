/*
 * Keeps a path as offsets, hands it out as world points, and holds the object's first position so
 * that Initialization can put it back there.
 */
#include "puzzle/path_creator.h"

#include <cmath>
#include <string>

#include "engine/scene/field_reader.h"

// The result follows the object: offset (1, 2) gives (6, 2) at position (5, 0), and something else
// once the object has moved.
std::vector<sluice::Vec3> PathCreator::GetListPosition() const {
  std::vector<sluice::Vec3> points;
  const sluice::Vec3 origin = transform().position();
  for (const auto& p : _List_Points) points.push_back(p + origin);
  return points;
}

void PathCreator::Initialization() {
  if (_List_Points.empty()) return;
  // Recorded on the first call only; later calls return the object to that place.
  if (!_originalTransformPositionStatus) {
    _originalTransformPosition = transform().position();
    _originalTransformPositionStatus = true;
  }
  transform().SetPosition(_originalTransformPosition);
}

namespace {
// Levels span a few tens of units; a point past this is a typo, and a non-finite one would poison the physics.
constexpr float kMaxPointOffset = 1e4f;

// A NaN fails every comparison, so it is refused too.
bool Usable(const sluice::Vec3& p) {
  return std::fabs(p.x) <= kMaxPointOffset && std::fabs(p.y) <= kMaxPointOffset && std::fabs(p.z) <= kMaxPointOffset;
}
}  // namespace

void PathCreator::Deserialize(sluice::FieldReader& r) {
  r.Field("_List_Points", _List_Points);
  for (size_t i = 0; i < _List_Points.size(); ++i)
    if (!Usable(_List_Points[i]))
      r.Bad("_List_Points", "point " + std::to_string(i) + " is not finite or lies beyond " +
                                std::to_string(static_cast<int>(kMaxPointOffset)) + " units");
  // Erased only after the reports, whose indices must match the list as it was read.
  std::erase_if(_List_Points, [](const sluice::Vec3& p) { return !Usable(p); });
}
