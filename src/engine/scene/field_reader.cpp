/*
 * Turns the JSON fields of a component into typed values, and can record the answers so that later
 * instances are filled without the JSON. Most Field overloads go through Plain, which takes the
 * JSON value, converts it and keeps the result, or in replay fetches the next recorded answer.
 * Replay walks the record with one cursor, so fields must be asked for in the same order and with
 * the same kinds as when recorded. A bad value is logged and leaves the default. References to
 * objects are queued and bound later, once ResolvePendingRefs or the deferred closures run.
 */
#include "engine/scene/field_reader.h"

#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/hex_color.h"
#include "engine/scene/field_record.h"

namespace sluice {

// Unsigned is tested first because the JSON library also counts unsigned numbers as integers:
// 18446744073709551615 read as int64_t would wrap to -1 and pass the range check. Floats pass when
// they are whole, so 3.0 gives 3 and 3.5 gives nothing.
std::optional<int> ReadWholeInt(const nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(v);
  } else if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // The range is checked on the double, as casting one outside int's range is undefined
    // behaviour.
    if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<float> ReadFiniteFloat(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  // Compared before narrowing: 1e39 is a finite double but exceeds the largest float, about
  // 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

// Walks down one child name per part. Empty parts and "." stay in place, so "./Arm//Hand" equals
// "Arm/Hand", while ".." is looked up as an ordinary name. The first child with a matching name is
// taken without backtracking: if two children are called Arm, the second is not searched even when
// the first has no Hand.
GameObject* FindByPath(GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  GameObject* current = root;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty() && part != ".") {
      GameObject* next = nullptr;
      for (Transform* child : current->transform().children())
        if (child->gameObject().name == part) {
          next = &child->gameObject();
          break;
        }
      if (!next) return nullptr;
      current = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return current;
}

// Tries the path below root, then below each ancestor in turn, so the match nearest to root wins.
GameObject* ResolveRefPath(GameObject* root, std::string_view path) {
  for (GameObject* r = root; r; r = r->transform().parent() ? &r->transform().parent()->gameObject() : nullptr)
    if (GameObject* found = FindByPath(r, path)) return found;
  return nullptr;
}

FieldReader::FieldReader(const nlohmann::json* fields, GameObject* root, std::string where,
                         std::vector<std::function<void()>>* deferred, std::vector<PendingRef>* refs,
                         FieldRecord* record)
    : fields_(fields),
      root_(root),
      ownWhere_(std::move(where)),
      where_(&ownWhere_),
      deferred_(deferred),
      refs_(refs),
      record_(record),
      cursor_(&ownCursor_) {}

// Without a record, references become closures in `deferred`, which the caller runs once the
// objects exist.
FieldReader::FieldReader(const nlohmann::json& fields, GameObject* root, std::string where,
                         std::vector<std::function<void()>>* deferred)
    : FieldReader(&fields, root, std::move(where), deferred, nullptr, nullptr) {}

// Reads and records at once. Reference fields need both `record` and `refs` here, as there is no
// deferred list to fall back on.
FieldReader::FieldReader(const nlohmann::json& fields, GameObject* root, std::string where, FieldRecord* record,
                         std::vector<PendingRef>* refs)
    : FieldReader(&fields, root, std::move(where), nullptr, refs, record) {}

// Replays a record. `where` is borrowed, not copied, so the string must outlive the reader.
FieldReader::FieldReader(const FieldRecord* record, GameObject* root, const std::string& where,
                         std::vector<PendingRef>* refs)
    : root_(root), where_(&where), refs_(refs), replay_(record), cursor_(&ownCursor_) {}

// Shares the list's cursor, so each element continues where the previous one stopped and the
// fields after the list follow on.
FieldReader::FieldReader(ElementOf, const FieldReader& list)
    : root_(list.root_), where_(list.where_), refs_(list.refs_), replay_(list.replay_), cursor_(list.cursor_) {}

namespace {
// Cursor value meaning the replay has lost its place; Next then answers nothing more.
constexpr size_t kDiverged = static_cast<size_t>(-1);
}  // namespace

// A null value records that the field was asked for and gave nothing. Without that entry the
// replay would compare the next question with the wrong answer.
template <class T>
void FieldReader::Keep(const char* name, FieldKind kind, const T* value) const {
  if (!record_) return;
  FieldAnswer answer;
  answer.kind = kind;
  answer.name = FieldNameHash(name);
  if (value) {
    answer.present = true;
    answer.value.template emplace<T>(*value);
  }
  record_->answers.push_back(std::move(answer));
}

// Warnings recorded ahead of the answer are logged again on the way. With answers [Skipped, Int
// "speed"], asking for the int "speed" logs the first, returns the second and leaves the cursor at
// 2. A mismatch is reported once, then the cursor is parked.
const FieldAnswer* FieldReader::Next(const char* name, FieldKind kind) const {
  if (*cursor_ == kDiverged) return nullptr;
  const std::vector<FieldAnswer>& answers = replay_->answers;
  while (*cursor_ < answers.size() && answers[*cursor_].kind == FieldKind::Skipped) {
    const FieldAnswer& skipped = answers[(*cursor_)++];
    if (skipped.present) ++badCount_;
    LogWarning(std::get<std::string>(skipped.value));
  }
  if (*cursor_ < answers.size() && answers[*cursor_].kind == kind && answers[*cursor_].name == FieldNameHash(name))
    return &answers[(*cursor_)++];
  LogError("content: " + *where_ + ": its fields are asked for otherwise than when first read; the rest keep their defaults");
  *cursor_ = kDiverged;
  return nullptr;
}

// The answer is recorded too, since callers may branch on it and the replay has to take the same
// branch. Asking does not mark the field as read for UnreadFields.
bool FieldReader::Has(const char* name) const {
  if (replaying()) {
    const FieldAnswer* answer = Next(name, FieldKind::Has);
    return answer && std::get<bool>(answer->value);
  }
  const bool has = fields_->contains(name);
  Keep(name, FieldKind::Has, &has);
  return has;
}

const nlohmann::json* FieldReader::Take(const char* name) {
  if (!fields_->is_object()) return nullptr;
  auto it = fields_->find(name);
  if (it == fields_->end()) return nullptr;
  // Marked before conversion, so a field with a bad value is not also reported as unread.
  read_.insert(name);
  return &*it;
}

void FieldReader::Bad(const char* name, const std::string& why) const {
  ++badCount_;
  LogWarning("content: " + *where_ + "." + name + ": " + why + "; value skipped");
}

// Callers do this before Keep, so the warning precedes its answer in the record, where Next
// expects it. The text must match the line logged by Bad.
void FieldReader::Skip(const char* name, const std::string& why) {
  Bad(name, why);
  if (!record_) return;
  const std::string line = "content: " + *where_ + "." + name + ": " + why + "; value skipped";
  Keep("", FieldKind::Skipped, &line);
}

// A field of one value: replayed, or read by `read(json) -> optional value` (a bad one skipped with `why`).
template <class T, class Read>
void FieldReader::Plain(const char* name, FieldKind kind, T& value, Read&& read) {
  if (replaying()) {
    // An absent answer leaves the caller's default, just as the JSON reading does.
    if (const FieldAnswer* answer = Next(name, kind); answer && answer->present) value = std::get<T>(answer->value);
    return;
  }
  std::optional<T> got;
  if (const nlohmann::json* j = Take(name)) {
    std::string why;
    got = read(*j, why);
    if (got) value = *got;
    else Skip(name, why);
  }
  Keep(name, kind, got ? &*got : nullptr);
}

void FieldReader::Field(const char* name, float& value) {
  Plain(name, FieldKind::Float, value, [](const nlohmann::json& j, std::string& why) {
    const auto v = ReadFiniteFloat(j);
    if (!v) why = "expected a finite number";
    return v;
  });
}
void FieldReader::Field(const char* name, double& value) {
  Plain(name, FieldKind::Double, value, [](const nlohmann::json& j, std::string& why) -> std::optional<double> {
    if (j.is_number() && std::isfinite(j.get<double>())) return j.get<double>();
    why = "expected a finite number";
    return std::nullopt;
  });
}
void FieldReader::Field(const char* name, int& value) {
  Plain(name, FieldKind::Int, value, [](const nlohmann::json& j, std::string& why) {
    const auto v = ReadWholeInt(j);
    if (!v) why = "expected a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
    return v;
  });
}
void FieldReader::Field(const char* name, bool& value) {
  Plain(name, FieldKind::Bool, value, [](const nlohmann::json& j, std::string& why) -> std::optional<bool> {
    if (j.is_boolean()) return j.get<bool>();
    // Integers count as flags, 0 being false and 2 true; a float such as 1.0 is refused.
    if (j.is_number_integer()) return j != 0;
    why = "expected true or false";
    return std::nullopt;
  });
}
void FieldReader::Field(const char* name, std::string& value) {
  Plain(name, FieldKind::Text, value, [](const nlohmann::json& j, std::string& why) -> std::optional<std::string> {
    if (j.is_string()) return j.get<std::string>();
    why = "expected text";
    return std::nullopt;
  });
}

void FieldReader::Field(const char* name, nlohmann::json& value) {
  Plain(name, FieldKind::Json, value, [](const nlohmann::json& j, std::string&) { return std::optional(j); });
}

namespace {
// `out` needs room for maxCount floats. Entries beyond a shorter array keep the caller's initial
// values, and after a failure `out` may be partly written.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    auto v = ReadFiniteFloat(j[i]);
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}
}  // namespace

void FieldReader::Field(const char* name, Vec2& value) {
  Plain(name, FieldKind::Vec2, value, [](const nlohmann::json& j, std::string& why) -> std::optional<Vec2> {
    // A third number is accepted and dropped, but it must still be valid: [1, 2, "x"] is refused.
    float v[3] = {0, 0, 0};
    if (ReadFloats(j, v, 2, 3)) return Vec2{v[0], v[1]};
    why = "expected [x, y] of finite numbers";
    return std::nullopt;
  });
}
void FieldReader::Field(const char* name, Vec3& value) {
  Plain(name, FieldKind::Vec3, value, [](const nlohmann::json& j, std::string& why) -> std::optional<Vec3> {
    float v[3] = {0, 0, 0};
    if (ReadFloats(j, v, 2, 3)) return Vec3{v[0], v[1], v[2]};
    why = "expected [x, y, z] of finite numbers";
    return std::nullopt;
  });
}
void FieldReader::Field(const char* name, Color& value) {
  Plain(name, FieldKind::Color, value, [](const nlohmann::json& j, std::string& why) -> std::optional<Color> {
    why = "expected a colour like \"#RRGGBB\" or [r, g, b, a]";
    if (j.is_string()) return ParseHexColor(j.get<std::string>());
    // Alpha starts at 1, so [1, 0, 0] becomes {1, 0, 0, 1}.
    float c[4] = {1, 1, 1, 1};
    if (ReadFloats(j, c, 3, 4)) return Color{c[0], c[1], c[2], c[3]};
    return std::nullopt;
  });
}

bool FieldReader::ReadRefPath(const nlohmann::json& j, std::string& path) const {
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    path = j["ref"].get<std::string>();
    return true;
  }
  return false;
}

// The closure holds `ref` by reference, so the field must stay at its address until the references
// are resolved.
void FieldReader::Field(const char* name, Ref<GameObject>& ref) {
  DeferRef(name, "no object", [&ref](GameObject* target) {
    if (!target) return false;
    ref.Reset(target);
    return true;
  });
}

void FieldReader::DeferRef(const char* name, const char* missing, std::function<bool(GameObject*)> bind) {
  if (replaying()) {
    if (const FieldAnswer* answer = Next(name, FieldKind::Ref); answer && answer->present)
      refs_->push_back({std::move(bind), missing, root_, replay_,
                        static_cast<size_t>(answer - replay_->answers.data())});
    return;
  }
  const nlohmann::json* j = Take(name);
  std::string path;
  // An explicit null counts as not given and draws no warning.
  const bool given = j && !j->is_null();
  if (given && !ReadRefPath(*j, path)) Skip(name, "expected {\"ref\": \"path\"}");
  if (!given || !ReadRefPath(*j, path)) {
    Keep<std::string>(name, FieldKind::Ref, nullptr);
    return;
  }
  std::string where = *where_ + "." + name;
  if (record_) {
    FieldAnswer answer;
    answer.kind = FieldKind::Ref;
    answer.name = FieldNameHash(name);
    answer.present = true;
    answer.value = path;
    // The place is stored beside the path because a replayed list element knows only its
    // component's place, not its own index.
    answer.place = static_cast<uint32_t>(record_->places.size());
    record_->places.push_back(where);
    record_->answers.push_back(std::move(answer));
    // An index is kept instead of a pointer, as later answers can make the vector move its
    // contents.
    refs_->push_back({std::move(bind), missing, root_, record_, record_->answers.size() - 1});
    return;
  }
  // The closure copies what it needs and not `this`, since the reader may be gone when it runs.
  GameObject* root = root_;
  deferred_->push_back([bind = std::move(bind), missing, root, path, where] {
    if (!bind(ResolveRefPath(root, path))) LogWarning("content: " + where + ": " + missing + " at '" + path + "'");
  });
}

// Reading takes two passes: `probe` tests each element, then `read` fills the list with those that
// passed. For ints, [1, "x", 3] leaves indices 0 and 2, so the list is resized to 2 and its slot 1
// is read from index 2.
void FieldReader::ReadList(const char* name, const std::function<void(FieldReader&)>& probe,
                           const std::function<void(size_t)>& resize,
                           const std::function<void(FieldReader&, size_t)>& read) {
  if (replaying()) {
    const FieldAnswer* answer = Next(name, FieldKind::List);
    if (!answer || !answer->present) return;
    const size_t count = std::get<size_t>(answer->value);
    resize(count);
    for (size_t k = 0; k < count; ++k) {
      FieldReader element(ElementOf{}, *this);
      read(element, k);
    }
    return;
  }
  const nlohmann::json* j = Take(name);
  if (j && !j->is_array()) Skip(name, "expected a list");
  if (!j || !j->is_array()) {
    Keep<size_t>(name, FieldKind::List, nullptr);
    return;
  }
  std::vector<size_t> good;
  for (size_t i = 0; i < j->size(); ++i) {
    // The element is wrapped as a field "v", so the callbacks can use the ordinary named Field
    // calls. References met in the probe go to throwaway lists and are never bound.
    const nlohmann::json wrapper = {{"v", (*j)[i]}};
    std::vector<std::function<void()>> discarded;
    std::vector<PendingRef> discardedRefs;
    FieldRecord trial;  // only its skipped values are kept, for the log
    FieldReader element(&wrapper, root_, *where_ + "." + name + "[" + std::to_string(i) + "]", &discarded,
                        &discardedRefs, record_ ? &trial : nullptr);
    probe(element);
    if (element.badCount() == 0) good.push_back(i);
    for (FieldAnswer& kept : trial.answers)
      if (kept.kind == FieldKind::Skipped) {
        kept.present = false;  // the element's fault, not counted against the component
        record_->answers.push_back(std::move(kept));
      }
  }
  const size_t count = good.size();
  // The count of good elements goes in ahead of their answers, the order in which the replay asks
  // for them.
  Keep(name, FieldKind::List, &count);
  // Resized once before reading, so references taken to elements are not invalidated by growth.
  resize(count);
  for (size_t k = 0; k < count; ++k) {
    const nlohmann::json wrapper = {{"v", (*j)[good[k]]}};
    // The log place uses the element's index in the JSON, not its slot in the shortened list.
    FieldReader element(&wrapper, root_, *where_ + "." + name + "[" + std::to_string(good[k]) + "]", deferred_,
                        refs_, record_);
    read(element, k);
  }
}

// The value is the position in `names`: with {"Linear", "Quad"}, both "Quad" and 1 give 1, and 2
// is refused. With no names given, any whole int passes.
std::optional<int> FieldReader::ReadEnum(const char* name, std::initializer_list<const char*> names) {
  if (replaying()) {
    const FieldAnswer* answer = Next(name, FieldKind::Enum);
    return answer && answer->present ? std::optional(std::get<int>(answer->value)) : std::nullopt;
  }
  const nlohmann::json* j = Take(name);
  std::optional<int> got;
  if (j && j->is_number()) {
    // With names the valid numbers are exactly their indices; content indexes tables with them.
    const auto v = ReadWholeInt(*j);
    if (v && (names.size() == 0 || (*v >= 0 && *v < std::ssize(names)))) got = v;
  } else if (j && j->is_string()) {
    int index = 0;
    for (const char* n : names) {
      if (j->get<std::string>() == n) {
        got = index;
        break;
      }
      ++index;
    }
  }
  if (j && !got) Skip(name, "not a known value: " + j->dump());
  Keep(name, FieldKind::Enum, got ? &*got : nullptr);
  return got;
}

// Handles the entries from `from` upward and then drops them. With from = 3 and five entries, 3
// and 4 are bound while 0 to 2 stay for an enclosing build. A bind must not add to `refs`, as the
// loop still holds a reference into it.
void ResolvePendingRefs(std::vector<PendingRef>& refs, size_t from) {
  for (size_t i = from; i < refs.size(); ++i) {
    const PendingRef& ref = refs[i];
    const FieldAnswer& answer = ref.record->answers[ref.index];
    const std::string& path = std::get<std::string>(answer.value);
    if (!ref.bind(ResolveRefPath(ref.root, path)))
      LogWarning("content: " + ref.record->places[answer.place] + ": " + ref.missing + " at '" + path + "'");
  }
  refs.resize(from);
}

// Gives nothing in replay, where there is no JSON to compare with. "type" is left out because it
// is not a field that the component reads.
std::vector<std::string> FieldReader::UnreadFields() const {
  std::vector<std::string> unread;
  if (!fields_ || !fields_->is_object()) return unread;
  for (auto it = fields_->begin(); it != fields_->end(); ++it)
    if (it.key() != "type" && !read_.count(it.key())) unread.push_back(it.key());
  return unread;
}

}  // namespace sluice
