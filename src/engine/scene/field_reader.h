// FieldReader hands a component its fields from a template; unknown fields and bad values are skipped with a
// log line. Only the JSON's declarations are seen here: every unit that reads fields includes this header, and
// the full JSON library stays in field_reader.cpp.
#pragma once

#include <cstdint>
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

enum class FieldKind : uint8_t;
struct FieldAnswer;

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

struct FieldRecord;
struct PendingRef;

class FieldReader {
 public:
  // Reads `fields`; references resolve through `deferred` once the caller has built what they point into.
  FieldReader(const nlohmann::json& fields, GameObject* root, std::string where,
              std::vector<std::function<void()>>* deferred);
  // Reads `fields` and keeps every answer in `record`, so that the same component of a later instance reads
  // them with the constructor below; references wait in `refs`.
  FieldReader(const nlohmann::json& fields, GameObject* root, std::string where, FieldRecord* record,
              std::vector<PendingRef>* refs);
  // Gives the answers of `record` again, in the order they were first asked for, logging what was logged
  // then; the component asks for its fields as it did (its Deserialize decides from them alone).
  FieldReader(const FieldRecord* record, GameObject* root, const std::string& where, std::vector<PendingRef>* refs);
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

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
  const std::string& where() const { return *where_; }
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
  // A value the reader itself leaves out: logged like Bad, and kept in the record to be logged again.
  void Skip(const char* name, const std::string& why);
  FieldReader(const nlohmann::json* fields, GameObject* root, std::string where,
              std::vector<std::function<void()>>* deferred, std::vector<PendingRef>* refs, FieldRecord* record);
  // A replaying list's element reader: it gives the list's next answers.
  struct ElementOf {};
  FieldReader(ElementOf, const FieldReader& list);
  template <class T, class Read>
  void Plain(const char* name, FieldKind kind, T& value, Read&& read);
  // Recording: keeps an answer. Replaying: the next answer, which must be of `kind` for `name`, after logging
  // the skipped values before it; null (and one log line) when the component asks otherwise than it first did.
  template <class T>
  void Keep(const char* name, FieldKind kind, const T* value) const;
  const FieldAnswer* Next(const char* name, FieldKind kind) const;
  bool replaying() const { return replay_ != nullptr; }

  const nlohmann::json* fields_ = nullptr;  // null while replaying
  GameObject* root_;
  std::string ownWhere_;
  const std::string* where_;
  std::vector<std::function<void()>>* deferred_ = nullptr;
  std::vector<PendingRef>* refs_ = nullptr;
  FieldRecord* record_ = nullptr;
  const FieldRecord* replay_ = nullptr;
  size_t* cursor_ = nullptr;  // the next answer to give, shared with a list's element readers
  size_t ownCursor_ = 0;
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
