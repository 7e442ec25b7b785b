// Typed reads of content JSON for the animation kits, and the file loading they share. A bad or missing
// field throws ContentError whose message names the field's path ("animations.win1.bones.body.rotate[2].time"),
// so loaders report exactly what is wrong and reject the file instead of crashing.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/math.h"

namespace sluice::json_fields {

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Path(const std::string& parent, std::string_view key);
std::string Path(const std::string& parent, size_t index);

const nlohmann::json& Object(const nlohmann::json& value, const std::string& path);
const nlohmann::json& Array(const nlohmann::json& value, const std::string& path);
// Optional members: absent (or null) gives the fallback, present but of the wrong type throws.
float Number(const nlohmann::json& object, std::string_view key, const std::string& path, float fallback);
float RequiredNumber(const nlohmann::json& object, std::string_view key, const std::string& path);
bool Bool(const nlohmann::json& object, std::string_view key, const std::string& path, bool fallback);
std::string String(const nlohmann::json& object, std::string_view key, const std::string& path,
                   std::string fallback = {});
std::string RequiredString(const nlohmann::json& object, std::string_view key, const std::string& path);
// A colour is [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
Color ParseColor(const nlohmann::json& value, const std::string& path);
Color ColorField(const nlohmann::json& object, std::string_view key, const std::string& path, Color fallback);
// A point is [x, y].
Vec2 ParsePoint(const nlohmann::json& value, const std::string& path);
// A range is a number (min = max) or [min, max].
void Range(const nlohmann::json& object, std::string_view key, const std::string& path, float& min, float& max);

// Reads the JSON file at `path` and hands it to `read`, which says whether it took it (and why not in its
// message). False, with "path: why" in *error, when the file cannot be opened, is not JSON or is refused.
bool ReadJsonFile(const std::string& path, std::string* error,
                  const std::function<bool(const nlohmann::json&, std::string* message)>& read);
// A loader's Load(json, error) applied to a file: null, with "path: why" in *error, on any failure.
template <class T>
std::shared_ptr<T> LoadJsonFile(const std::string& path, std::string* error,
                                std::shared_ptr<T> (*load)(const nlohmann::json&, std::string*)) {
  std::shared_ptr<T> loaded;
  ReadJsonFile(path, error, [&](const nlohmann::json& json, std::string* message) {
    loaded = load(json, message);
    return loaded != nullptr;
  });
  return loaded;
}

}  // namespace sluice::json_fields
