// What a component's fields read as, kept from its first reading: every answer the FieldReader gave, in the
// order the component asked, as typed values. A later instance of the same template reads these again and no
// JSON. Only the template builder and the reader include this header.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/math.h"

namespace sluice {

class GameObject;

enum class FieldKind : uint8_t { Float, Double, Int, Bool, Text, Vec2, Vec3, Color, Json, Enum, List, Ref, Has, Skipped };

struct FieldAnswer {
  FieldKind kind = FieldKind::Skipped;
  uint32_t name = 0;     // a hash of the field's name, to tell a component that asks otherwise
  bool present = false;  // false: the field is absent or its value was bad, and the default stays; Skipped:
                         // whether it counts as the component's own bad value (a list element's does not)
  // Text: the text; Ref: the path; Skipped: the whole log line of a value the reader left out.
  uint32_t place = 0;    // Ref: its index in the record's places
  std::variant<std::monostate, bool, int, float, double, Vec2, Vec3, Color, size_t, std::string, nlohmann::json> value;
};

struct FieldRecord {
  std::vector<FieldAnswer> answers;
  std::vector<std::string> places;  // each Ref's place, for the log line when its target is missing
};

constexpr uint32_t FieldNameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A reference field waiting for its instance to be built: `bind` takes the object at the recorded path.
struct PendingRef {
  std::function<bool(GameObject*)> bind;
  const char* missing;  // what the log says is not there
  GameObject* root;
  const FieldRecord* record;
  size_t index;  // of the Ref answer
};

// Binds the refs from `from` on (logging each whose target is missing), then forgets them.
void ResolvePendingRefs(std::vector<PendingRef>& refs, size_t from);

}  // namespace sluice
