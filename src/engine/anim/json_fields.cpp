/*
 * Reads typed values out of content JSON and turns bad input into a ContentError that carries the
 * dotted path of the offending value. Find and AsNumber do the shared work: the first treats null
 * as absent, the second refuses what is not a finite float. Callers pass the path of the enclosing
 * object, and the readers append the key only for the value they look up. ReadJsonFile puts the
 * file's own path in front of whatever message comes back.
 */
#include "engine/anim/json_fields.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/hex_color.h"

namespace sluice::json_fields {
namespace {

using nlohmann::json;

// The pointer refers into `object`, so it is good only while that document lives.
const json* Find(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// JSON numbers may be larger than a float holds: 1e300 becomes infinity in the conversion, and the
// finite check refuses it here before it can spread through later arithmetic.
float AsNumber(const json& value, const std::string& path) {
  if (!value.is_number()) throw ContentError(path + ": expected a number");
  const float v = value.get<float>();
  if (!std::isfinite(v)) throw ContentError(path + ": number out of range");
  return v;
}

}  // namespace

// An empty parent stands for the document root, so the key gets no leading dot. Path("bones[2]",
// "x") gives "bones[2].x".
std::string Path(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string Path(const std::string& parent, size_t index) { return parent + "[" + std::to_string(index) + "]"; }

// Hands back the value it was given, so a check can be wrapped around an expression, as in a loop
// over Object(...).items(). The root has an empty path and is called "document" in the message.
const json& Object(const json& value, const std::string& path) {
  if (!value.is_object()) throw ContentError((path.empty() ? "document" : path) + ": expected an object");
  return value;
}

const json& Array(const json& value, const std::string& path) {
  if (!value.is_array()) throw ContentError(path + ": expected an array");
  return value;
}

float Number(const json& object, std::string_view key, const std::string& path, float fallback) {
  const json* v = Find(object, key);
  return v ? AsNumber(*v, Path(path, key)) : fallback;
}

// Null counts as missing here too, since Find makes no difference between them.
float RequiredNumber(const json& object, std::string_view key, const std::string& path) {
  const json* v = Find(object, key);
  if (!v) throw ContentError(Path(path, key) + ": missing number");
  return AsNumber(*v, Path(path, key));
}

bool Bool(const json& object, std::string_view key, const std::string& path, bool fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) throw ContentError(Path(path, key) + ": expected true or false");
  return v->get<bool>();
}

std::string String(const json& object, std::string_view key, const std::string& path, std::string fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_string()) throw ContentError(Path(path, key) + ": expected a string");
  return v->get<std::string>();
}

std::string RequiredString(const json& object, std::string_view key, const std::string& path) {
  const json* v = Find(object, key);
  if (!v) throw ContentError(Path(path, key) + ": missing string");
  if (!v->is_string()) throw ContentError(Path(path, key) + ": expected a string");
  return v->get<std::string>();
}

Color ParseColor(const json& value, const std::string& path) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    // A string that is not a hex colour falls through to the throw, which quotes it.
    if (const auto c = ParseHexColor(s)) return *c;
    throw ContentError(path + ": colour string must be #RRGGBB or #RRGGBBAA, got \"" + s + "\"");
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha starts at 1 and is overwritten only by a fourth element, so [1, 0.5, 0] is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      const float c = AsNumber(value[i], Path(path, i));
      if (c < 0 || c > 1) throw ContentError(Path(path, i) + ": colour channel must be within 0..1");
      channels[i] = c;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
  }
  throw ContentError(path + ": expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\")");
}

Color ColorField(const json& object, std::string_view key, const std::string& path, Color fallback) {
  const json* v = Find(object, key);
  return v ? ParseColor(*v, Path(path, key)) : fallback;
}

Vec2 ParsePoint(const json& value, const std::string& path) {
  if (!value.is_array() || value.size() != 2) throw ContentError(path + ": expected a point [x, y]");
  return {AsNumber(value[0], Path(path, 0)), AsNumber(value[1], Path(path, 1))};
}

// There is no fallback argument: an absent key leaves min and max as the caller set them, so they
// must hold their defaults beforehand.
void Range(const json& object, std::string_view key, const std::string& path, float& min, float& max) {
  const json* v = Find(object, key);
  if (!v) return;
  const std::string p = Path(path, key);
  if (v->is_number()) {
    min = max = AsNumber(*v, p);
  } else if (v->is_array() && v->size() == 2) {
    min = AsNumber((*v)[0], Path(p, 0));
    max = AsNumber((*v)[1], Path(p, 1));
    // Equal ends are accepted. Both outputs have been written by now, so after a throw they no
    // longer hold the defaults.
    if (min > max) throw ContentError(p + ": range minimum is above its maximum");
  } else {
    throw ContentError(p + ": expected a number or a range [min, max]");
  }
}

// Exceptions thrown by `read` pass straight through, so a reader has to turn its own ContentError
// into a message and false. `error` may be null, in which case the reason is dropped.
bool ReadJsonFile(const std::string& path, std::string* error,
                  const std::function<bool(const json&, std::string* message)>& read) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = path + ": cannot open file";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  // The last argument turns parse exceptions off; a syntax error gives a discarded value instead.
  const json parsed = json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded()) {
    if (error) *error = path + ": not valid JSON";
    return false;
  }
  std::string message;
  if (read(parsed, &message)) return true;
  if (error) *error = path + ": " + message;
  return false;
}

}  // namespace sluice::json_fields
