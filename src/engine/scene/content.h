// Content resources: JSON files under the content folder, addressed by path without extension
// ("Level/Level3" is content/Level/Level3.json). Paths never resolve outside the content folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace sluice {

class Content {
 public:
  // Longer resource paths are refused: no template name needs more, and the file system may not take it.
  static constexpr size_t kMaxResourcePathLength = 256;
  // JSON nested deeper is cut at this depth when loaded (with a log line): deep enough for any template.
  static constexpr int kMaxJsonDepth = 256;

  explicit Content(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // The file behind a resource path, or nothing when the path is malformed, too long, unresolvable or leaves
  // the content folder.
  std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                               std::string_view extension = ".json") const;
  bool Exists(std::string_view resourcePath) const;
  // The parsed JSON of a resource (cached); null and a log line when missing or unparsable.
  std::shared_ptr<const nlohmann::json> LoadJson(std::string_view resourcePath);
  // Something built once from a resource's JSON and shared afterwards (skeleton data, say): `build` makes it
  // from the parsed file, or returns null (and logs why). Failures are not kept.
  template <class T, class Build>
  std::shared_ptr<const T> LoadAsset(std::string_view resourcePath, Build&& build) {
    std::string key = std::string(typeid(T).name()) + '\n' + std::string(resourcePath);
    if (auto it = assets_.find(key); it != assets_.end()) return std::static_pointer_cast<const T>(it->second);
    const bool wanted = cache_.find(resourcePath) != cache_.end();
    auto json = LoadJson(resourcePath);
    if (!json) return nullptr;
    ++counts_.assetsBuilt;
    std::shared_ptr<const T> asset = build(*json);
    if (!asset) return asset;
    assets_.emplace(std::move(key), asset);
    // What is built from a file is all its readers want (a skeleton's JSON is several times its size in
    // memory): the JSON is let go unless it had been asked for before, as a template's instances ask again.
    if (!wanted)
      if (auto it = cache_.find(resourcePath); it != cache_.end()) cache_.erase(it);
    return asset;
  }
  // Serves `json` for a resource path in place of its file until Forget, as if the file held it (a level
  // being edited, played before it is saved).
  void Override(std::string_view resourcePath, nlohmann::json json);
  // Drops what is cached for a resource path (its JSON, what was built from it, an override), so the next
  // load reads the file again: after the file was rewritten.
  void Forget(std::string_view resourcePath);
  // Resource paths of every JSON file directly in a folder, sorted ("Level" → "Level/Level1", ...).
  std::vector<std::string> List(std::string_view folder) const;

  // The work the caches saved or did: files parsed and assets built since the content was opened.
  struct Counts {
    int filesParsed = 0;
    int assetsBuilt = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> cache_;
  std::map<std::string, std::shared_ptr<const void>, std::less<>> assets_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> overrides_;
  Counts counts_;
};

}  // namespace sluice
