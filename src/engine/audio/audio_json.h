// Lenient reads of the audio descriptions in content: a field of the wrong type or out of range is
// skipped with a log line (the default stays), and fields nobody reads are reported the same way.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

namespace sluice {

class AudioJson {
 public:
  AudioJson(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {}
  ~AudioJson();
  AudioJson(const AudioJson&) = delete;
  AudioJson& operator=(const AudioJson&) = delete;

  void Number(const char* name, float& value, float min, float max);
  void Text(const char* name, std::string& value);
  // The raw member (marked read), or nullptr when absent.
  const nlohmann::json* Member(const char* name);
  void Bad(const std::string& what) const;
  const std::string& where() const { return where_; }

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::set<std::string> read_;
};

}  // namespace sluice
