#include "engine/scene/field_reader.h"

#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/hex_color.h"

namespace sluice {

std::optional<int> ReadWholeInt(const nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(v);
  } else if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<float> ReadFiniteFloat(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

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

GameObject* ResolveRefPath(GameObject* root, std::string_view path) {
  for (GameObject* r = root; r; r = r->transform().parent() ? &r->transform().parent()->gameObject() : nullptr)
    if (GameObject* found = FindByPath(r, path)) return found;
  return nullptr;
}

FieldReader::FieldReader(const nlohmann::json& fields, GameObject* root, std::string where,
                         std::vector<std::function<void()>>* deferred)
    : fields_(fields), root_(root), where_(std::move(where)), deferred_(deferred) {}

bool FieldReader::Has(const char* name) const { return fields_.contains(name); }

const nlohmann::json* FieldReader::Take(const char* name) {
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(name);
  if (it == fields_.end()) return nullptr;
  read_.insert(name);
  return &*it;
}

void FieldReader::Bad(const char* name, const std::string& why) const {
  ++badCount_;
  LogWarning("content: " + where_ + "." + name + ": " + why + "; value skipped");
}

void FieldReader::Field(const char* name, float& value) {
  if (auto* j = Take(name)) {
    if (auto v = ReadFiniteFloat(*j)) value = *v;
    else Bad(name, "expected a finite number");
  }
}
void FieldReader::Field(const char* name, double& value) {
  if (auto* j = Take(name)) {
    if (j->is_number() && std::isfinite(j->get<double>())) value = j->get<double>();
    else Bad(name, "expected a finite number");
  }
}
void FieldReader::Field(const char* name, int& value) {
  if (auto* j = Take(name)) {
    if (auto v = ReadWholeInt(*j)) value = *v;
    else Bad(name, "expected a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
  }
}
void FieldReader::Field(const char* name, bool& value) {
  if (auto* j = Take(name)) {
    if (j->is_boolean()) value = j->get<bool>();
    else if (j->is_number_integer()) value = *j != 0;
    else Bad(name, "expected true or false");
  }
}
void FieldReader::Field(const char* name, std::string& value) {
  if (auto* j = Take(name)) {
    if (j->is_string()) value = j->get<std::string>();
    else Bad(name, "expected text");
  }
}

void FieldReader::Field(const char* name, nlohmann::json& value) {
  if (auto* j = Take(name)) value = *j;
}

namespace {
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
  if (auto* j = Take(name)) {
    float v[3] = {value.x, value.y, 0};
    if (ReadFloats(*j, v, 2, 3)) value = {v[0], v[1]};
    else Bad(name, "expected [x, y] of finite numbers");
  }
}
void FieldReader::Field(const char* name, Vec3& value) {
  if (auto* j = Take(name)) {
    float v[3] = {value.x, value.y, 0};
    if (ReadFloats(*j, v, 2, 3)) value = {v[0], v[1], v[2]};
    else Bad(name, "expected [x, y, z] of finite numbers");
  }
}
void FieldReader::Field(const char* name, Color& value) {
  auto* j = Take(name);
  if (!j) return;
  if (j->is_string()) {
    if (const auto c = ParseHexColor(j->get<std::string>())) {
      value = *c;
      return;
    }
    Bad(name, "expected a colour like \"#RRGGBB\" or [r, g, b, a]");
    return;
  }
  float c[4] = {1, 1, 1, 1};
  if (ReadFloats(*j, c, 3, 4)) value = {c[0], c[1], c[2], c[3]};
  else Bad(name, "expected a colour like \"#RRGGBB\" or [r, g, b, a]");
}

bool FieldReader::ReadRefPath(const nlohmann::json& j, std::string& path) const {
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    path = j["ref"].get<std::string>();
    return true;
  }
  return false;
}

void FieldReader::Field(const char* name, Ref<GameObject>& ref) {
  DeferRef(name, "no object", [&ref](GameObject* target) {
    if (!target) return false;
    ref.Reset(target);
    return true;
  });
}

void FieldReader::DeferRef(const char* name, const char* missing, std::function<bool(GameObject*)> bind) {
  const nlohmann::json* j = Take(name);
  if (!j || j->is_null()) return;
  std::string path;
  if (!ReadRefPath(*j, path)) {
    Bad(name, "expected {\"ref\": \"path\"}");
    return;
  }
  GameObject* root = root_;
  std::string where = where_ + "." + name;
  deferred_->push_back([bind = std::move(bind), missing, root, path, where] {
    if (!bind(ResolveRefPath(root, path))) LogWarning("content: " + where + ": " + missing + " at '" + path + "'");
  });
}

void FieldReader::ReadList(const char* name, const std::function<void(FieldReader&)>& probe,
                           const std::function<void(size_t)>& resize,
                           const std::function<void(FieldReader&, size_t)>& read) {
  const nlohmann::json* j = Take(name);
  if (!j) return;
  if (!j->is_array()) {
    Bad(name, "expected a list");
    return;
  }
  std::vector<size_t> good;
  for (size_t i = 0; i < j->size(); ++i) {
    const nlohmann::json wrapper = {{"v", (*j)[i]}};
    std::vector<std::function<void()>> discarded;
    FieldReader element(wrapper, root_, where_ + "." + name + "[" + std::to_string(i) + "]", &discarded);
    probe(element);
    if (element.badCount() == 0) good.push_back(i);
  }
  resize(good.size());
  for (size_t k = 0; k < good.size(); ++k) {
    const nlohmann::json wrapper = {{"v", (*j)[good[k]]}};
    FieldReader element(wrapper, root_, where_ + "." + name + "[" + std::to_string(good[k]) + "]", deferred_);
    read(element, k);
  }
}

std::optional<int> FieldReader::ReadEnum(const char* name, std::initializer_list<const char*> names) {
  const nlohmann::json* j = Take(name);
  if (!j) return std::nullopt;
  if (j->is_number()) {
    // With names the valid numbers are exactly their indices; content indexes tables with them.
    const auto v = ReadWholeInt(*j);
    if (v && (names.size() == 0 || (*v >= 0 && *v < std::ssize(names)))) return v;
    Bad(name, "not a known value: " + j->dump());
    return std::nullopt;
  }
  if (j->is_string()) {
    int index = 0;
    for (const char* n : names) {
      if (j->get<std::string>() == n) return index;
      ++index;
    }
  }
  Bad(name, "not a known value: " + j->dump());
  return std::nullopt;
}

std::vector<std::string> FieldReader::UnreadFields() const {
  std::vector<std::string> unread;
  if (!fields_.is_object()) return unread;
  for (auto it = fields_.begin(); it != fields_.end(); ++it)
    if (it.key() != "type" && !read_.count(it.key())) unread.push_back(it.key());
  return unread;
}

}  // namespace sluice
