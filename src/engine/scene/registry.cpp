/*
 * Builds components from their content type names; an unregistered name gives a null pointer.
 */
#include "engine/scene/registry.h"

namespace sluice {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
  auto it = factories_.find(typeName);
  if (it == factories_.end()) return nullptr;
  return it->second();
}

}  // namespace sluice
