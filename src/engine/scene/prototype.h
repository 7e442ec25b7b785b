// A template compiled for building: its object tree in build order, each object's placement and each
// component's factory read once, and each component's fields as typed values once its first instance has
// read them (field_record.h). Later instances are built from it without JSON, strings or maps.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/field_record.h"
#include "engine/scene/registry.h"

namespace sluice {

struct Prototype {
  struct Part {
    const ComponentRegistry::Factory* make = nullptr;
    std::string where;                      // "source: path/Object.Type", for log lines
    const nlohmann::json* fields = nullptr;  // into `source`, until the first instance has read them
    FieldRecord record;
    std::vector<std::string> unread;  // the log lines of fields nobody read
  };
  struct Node {
    std::string name;
    std::string tag = "Untagged";
    int parent = -1;  // index into nodes; -1 for the root
    int refRoot = 0;  // the node whose object references inside resolve from (its template instance's root)
    int layer = 0;
    bool active = true;
    std::optional<Vec3> position, rotation, scale;
    std::vector<std::string> warnings;  // logged as the object is made, where the content's reading logged them
    std::vector<Part> parts;
  };
  std::vector<Node> nodes;             // parents before children, in the content's order
  std::vector<std::string> trailing;   // warnings after the last object
  std::shared_ptr<const nlohmann::json> source;  // the expanded template, until the fields are recorded
  bool recorded = false;
  bool recording = false;
};

}  // namespace sluice
