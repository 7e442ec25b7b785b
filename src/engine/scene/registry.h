// The component registry maps content type names to classes; FieldReader hands a component its fields
// from a template. Unknown types, unknown fields and bad values are skipped with a log line.
#pragma once

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/scene/ref.h"

namespace sluice {

// Finds an object of a template being built by its path of names from the template's root
// ("" or "." is the root itself, "Pins/Pin1" a grandchild).
GameObject* FindByPath(GameObject* root, std::string_view path);
// A reference's target: the path from `root`, else from each of root's parents in turn, so an override
// written in an outer template can name that template's own objects.
GameObject* ResolveRefPath(GameObject* root, std::string_view path);

// Content numbers as the engine's types, or nothing when they do not fit: a whole number within int's range
// (a float must be finite and whole), a finite number within float's range. Out of range is never converted.
std::optional<int> ReadWholeInt(const nlohmann::json& j);
std::optional<float> ReadFiniteFloat(const nlohmann::json& j);

class FieldReader {
 public:
  FieldReader(const nlohmann::json& fields, GameObject* root, std::string where,
              std::vector<std::function<void()>>* deferred);

  bool Has(const char* name) const { return fields_.contains(name); }
  void Field(const char* name, float& value);
  void Field(const char* name, double& value);
  void Field(const char* name, int& value);
  void Field(const char* name, bool& value);
  void Field(const char* name, std::string& value);
  void Field(const char* name, Vec2& value);
  void Field(const char* name, Vec3& value);
  void Field(const char* name, Color& value);
  // The value as written, for a component that reads a structure of its own (it reports its own faults).
  void Field(const char* name, nlohmann::json& value);
  template <class T>
  void Field(const char* name, std::vector<T>& values);
  void Field(const char* name, Ref<GameObject>& ref);
  template <class T>
    requires std::is_base_of_v<Component, T>
  void Field(const char* name, Ref<T>& ref);
  // An enumeration stored as its number or as one of `names` (index = value); with names, a number
  // outside them is skipped like an unknown name.
  template <class E>
    requires std::is_enum_v<E>
  void Field(const char* name, E& value, std::initializer_list<const char*> names = {});

  // Names of fields present in the content that nobody read.
  std::vector<std::string> UnreadFields() const;
  const std::string& where() const { return where_; }
  void Bad(const char* name, const std::string& why) const;
  // How many values this reader has skipped as bad.
  int badCount() const { return badCount_; }

 private:
  bool ReadRefPath(const nlohmann::json& j, std::string& path) const;
  const nlohmann::json* Take(const char* name);

  const nlohmann::json& fields_;
  GameObject* root_;
  std::string where_;
  std::vector<std::function<void()>>* deferred_;
  std::set<std::string> read_;
  mutable int badCount_ = 0;
};

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  void Register(const std::string& typeName) {
    factories_[typeName] = [] { return std::make_unique<T>(); };
  }
  std::unique_ptr<Component> Create(const std::string& typeName) const;
  bool Knows(const std::string& typeName) const { return factories_.count(typeName) != 0; }

 private:
  std::map<std::string, Factory> factories_;
};

// ---- template members ----

template <class T>
void FieldReader::Field(const char* name, std::vector<T>& values) {
  const nlohmann::json* j = Take(name);
  if (!j) return;
  if (!j->is_array()) {
    Bad(name, "expected a list");
    return;
  }
  // A bad element is left out of the list (its reader logs it), not kept at a default value. A trial read
  // finds the good ones first, so refs can then resolve into the final, stable storage.
  std::vector<size_t> good;
  for (size_t i = 0; i < j->size(); ++i) {
    const nlohmann::json wrapper = {{"v", (*j)[i]}};
    std::vector<std::function<void()>> discarded;
    T trial{};
    FieldReader probe(wrapper, root_, where_ + "." + name + "[" + std::to_string(i) + "]", &discarded);
    probe.Field("v", trial);
    if (probe.badCount() == 0) good.push_back(i);
  }
  values.clear();
  values.resize(good.size());
  for (size_t k = 0; k < good.size(); ++k) {
    const nlohmann::json wrapper = {{"v", (*j)[good[k]]}};
    FieldReader inner(wrapper, root_, where_ + "." + name + "[" + std::to_string(good[k]) + "]", deferred_);
    inner.Field("v", values[k]);
  }
}

template <class T>
  requires std::is_base_of_v<Component, T>
void FieldReader::Field(const char* name, Ref<T>& ref) {
  const nlohmann::json* j = Take(name);
  if (!j || j->is_null()) return;
  std::string path;
  if (!ReadRefPath(*j, path)) {
    Bad(name, "expected {\"ref\": \"path\"}");
    return;
  }
  GameObject* root = root_;
  std::string where = where_ + "." + name;
  deferred_->push_back([&ref, root, path, where] {
    GameObject* target = ResolveRefPath(root, path);
    T* component = target ? target->GetComponent<T>() : nullptr;
    if (!component) {
      LogWarning("content: " + where + ": no such component at '" + path + "'");
      return;
    }
    ref.Reset(component);
  });
}

template <class E>
  requires std::is_enum_v<E>
void FieldReader::Field(const char* name, E& value, std::initializer_list<const char*> names) {
  const nlohmann::json* j = Take(name);
  if (!j) return;
  if (j->is_number()) {
    // With names the valid numbers are exactly their indices; content indexes tables with them.
    const auto v = ReadWholeInt(*j);
    if (v && (names.size() == 0 || (*v >= 0 && *v < std::ssize(names)))) value = static_cast<E>(*v);
    else Bad(name, "not a known value: " + j->dump());
    return;
  }
  if (j->is_string()) {
    int index = 0;
    for (const char* n : names) {
      if (j->get<std::string>() == n) {
        value = static_cast<E>(index);
        return;
      }
      ++index;
    }
  }
  Bad(name, "not a known value: " + j->dump());
}

}  // namespace sluice
