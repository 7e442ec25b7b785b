// FieldReader hands a component its fields from a template; unknown fields and bad values are skipped with a
// log line. Only the JSON's declarations are seen here: every unit that reads fields includes this header, and
// the full JSON library stays in field_reader.cpp.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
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

  bool Has(const char* name) const;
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
  // A list, element by element, each as field "v" of a reader of its own. A bad element is left out of the
  // list (its reader logs it), not kept at a default value: `probe` reads every element into a scratch value
  // first, then `resize(n)` makes room for the good ones and `read(element, k)` reads the k-th good one into
  // its final, stable place, so refs resolve into it.
  void ReadList(const char* name, const std::function<void(FieldReader&)>& probe,
                const std::function<void(size_t)>& resize, const std::function<void(FieldReader&, size_t)>& read);
  // A {"ref": "path"} field: once the template is built, `bind` gets the object at the path (null when there
  // is none) and says whether it took it; when it does not, the log says "<missing> at 'path'".
  void DeferRef(const char* name, const char* missing, std::function<bool(GameObject*)> bind);
  // An enumeration's number, or nothing when the field is absent or bad (logged).
  std::optional<int> ReadEnum(const char* name, std::initializer_list<const char*> names);
  bool ReadRefPath(const nlohmann::json& j, std::string& path) const;
  const nlohmann::json* Take(const char* name);

  const nlohmann::json& fields_;
  GameObject* root_;
  std::string where_;
  std::vector<std::function<void()>>* deferred_;
  std::set<std::string> read_;
  mutable int badCount_ = 0;
};

// ---- template members ----

template <class T>
void FieldReader::Field(const char* name, std::vector<T>& values) {
  ReadList(
      name,
      [](FieldReader& element) {
        T trial{};
        element.Field("v", trial);
      },
      [&values](size_t count) {
        values.clear();
        values.resize(count);
      },
      [&values](FieldReader& element, size_t k) { element.Field("v", values[k]); });
}

template <class T>
  requires std::is_base_of_v<Component, T>
void FieldReader::Field(const char* name, Ref<T>& ref) {
  DeferRef(name, "no such component", [&ref](GameObject* target) {
    T* component = target ? target->GetComponent<T>() : nullptr;
    if (!component) return false;
    ref.Reset(component);
    return true;
  });
}

template <class E>
  requires std::is_enum_v<E>
void FieldReader::Field(const char* name, E& value, std::initializer_list<const char*> names) {
  if (const auto v = ReadEnum(name, names)) value = static_cast<E>(*v);
}

}  // namespace sluice
