/*
 * Reads fields of one JSON object into variables that already hold their defaults. Number and Text
 * go through Member, which records the names it finds, and the destructor reports the object's
 * keys missing from that record. The object is held by reference, so it has to outlive the reader.
 */
#include "engine/audio/audio_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace sluice {

AudioJson::~AudioJson() {
  if (!object_.is_object()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!read_.count(it.key())) Bad("unknown field '" + it.key() + "' ignored");
}

void AudioJson::Bad(const std::string& what) const { LogWarning("audio content: " + where_ + ": " + what); }

const nlohmann::json* AudioJson::Member(const char* name) {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(name);
  if (it == object_.end()) return nullptr;
  // Recorded before the caller checks the type, so a field of the wrong type is not reported again
  // as unknown.
  read_.insert(name);
  return &*it;
}

void AudioJson::Number(const char* name, float& value, float min, float max) {
  const nlohmann::json* j = Member(name);
  if (!j) return;
  if (!j->is_number()) {
    Bad(std::string(name) + " is not a number; keeping " + std::to_string(value));
    return;
  }
  // The range is checked as a double: 1e40 against a maximum of 1 is refused here and never
  // reaches the narrowing cast.
  const double v = j->get<double>();
  if (!std::isfinite(v) || v < min || v > max) {
    Bad(std::string(name) + " = " + j->dump() + " is outside [" + std::to_string(min) + ", " + std::to_string(max) +
        "]; keeping " + std::to_string(value));
    return;
  }
  value = static_cast<float>(v);
}

void AudioJson::Text(const char* name, std::string& value) {
  const nlohmann::json* j = Member(name);
  if (!j) return;
  if (!j->is_string()) {
    Bad(std::string(name) + " is not a text");
    return;
  }
  value = j->get<std::string>();
}

}  // namespace sluice
