// The component registry maps content type names to classes; an unknown type is skipped with a log line
// where a template names it. Only the registrations and the template builder include this header.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/field_reader.h"
#include "engine/scene/game_object.h"

namespace sluice {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  void Register(const std::string& typeName) {
    factories_[typeName] = [] { return std::make_unique<T>(); };
  }
  std::unique_ptr<Component> Create(const std::string& typeName) const;
  bool Knows(const std::string& typeName) const { return factories_.count(typeName) != 0; }
  // The factory of a type, or null; it stays valid as long as the registry.
  const Factory* Find(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it != factories_.end() ? &it->second : nullptr;
  }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace sluice
