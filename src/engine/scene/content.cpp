/*
 * Turns resource paths into files under a fixed root and serves their parsed JSON as shared,
 * read-only values. Reads from disk pass through Resolve, which gives a path only when it stays
 * inside the root. LoadJson looks in the overrides first, then the cache, then on disk, and caches
 * only what parsed. Override and Forget drop the cached JSON together with the assets built from
 * it, so the two never disagree.
 */
#include "engine/scene/content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace sluice {
namespace {
// A path as a log line shows it: long ones cut, so a hostile name cannot flood the log.
std::string Shown(std::string_view path) {
  constexpr size_t kShown = 80;
  return path.size() <= kShown ? std::string(path) : std::string(path.substr(0, kShown)) + "...";
}

// Resolve compares paths by their text, so the root needs the same symlink-free form as the files
// under it.
std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}
}  // namespace

Content::Content(std::filesystem::path root) : root_(Canonical(root)) {}

std::optional<std::filesystem::path> Content::Resolve(std::string_view resourcePath,
                                                      std::string_view extension) const {
  // An absolute path must go here: joining it to the root with / would discard the root.
  if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.find('\\') != std::string_view::npos ||
      resourcePath.find('\0') != std::string_view::npos)
    return std::nullopt;
  if (resourcePath.size() > kMaxResourcePathLength) {
    LogWarning("content: resource path '" + Shown(resourcePath) + "' is longer than " +
               std::to_string(kMaxResourcePathLength) + " characters; not found");
    return std::nullopt;
  }
  std::filesystem::path relative(std::string(resourcePath) + std::string(extension));
  for (const auto& part : relative)
    if (part == ".." || part == ".") return std::nullopt;
  // The file system may still refuse the name (a part longer than it allows): that is "not found".
  std::error_code ec;
  // This follows symlinks, so a link inside the root that points elsewhere shows its real target
  // to the check below.
  auto full = std::filesystem::weakly_canonical(root_ / relative, ec);
  if (ec) {
    LogWarning("content: resource path '" + Shown(resourcePath) + "' cannot be resolved (" + ec.message() +
               "); not found");
    return std::nullopt;
  }
  // With root /c, /c/a.json gives a.json and passes, while /d/a.json gives ../d/a.json and is
  // refused.
  auto rel = full.lexically_relative(root_);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return full;
}

// True does not promise that LoadJson succeeds: the file is not parsed here.
bool Content::Exists(std::string_view resourcePath) const {
  if (overrides_.contains(resourcePath)) return true;
  auto file = Resolve(resourcePath);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

std::shared_ptr<const nlohmann::json> Content::LoadJson(std::string_view resourcePath) {
  if (auto it = overrides_.find(resourcePath); it != overrides_.end()) return it->second;
  if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
  auto file = Resolve(resourcePath);
  if (!file) {
    LogWarning("content: refusing resource path '" + Shown(resourcePath) + "'");
    return nullptr;
  }
  std::ifstream in(*file);
  if (!in) return nullptr;  // a missing resource is normal (callers test for it)
  // Values nested past the limit are dropped while parsing, so nothing later (copies, the template walk)
  // recurses deeper than that.
  bool tooDeep = false;
  // The outermost value has depth 0, so containers at depths 0 to 255 are kept and one at 256 is
  // dropped.
  auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    if (!opens || depth < kMaxJsonDepth) return true;
    tooDeep = true;
    return false;
  };
  ++counts_.filesParsed;
  // The false turns exceptions off: a syntax error gives a discarded value instead.
  auto parsed = nlohmann::json::parse(in, limitDepth, false);
  if (parsed.is_discarded()) {
    LogError("content: " + file->string() + " is not valid JSON; skipped");
    return nullptr;
  }
  if (tooDeep)
    LogWarning("content: " + file->string() + ": values nested deeper than " + std::to_string(kMaxJsonDepth) +
               " levels; the deeper values are skipped");
  auto shared = std::make_shared<const nlohmann::json>(std::move(parsed));
  cache_.emplace(std::string(resourcePath), shared);
  return shared;
}

void Content::Override(std::string_view resourcePath, nlohmann::json json) {
  // Needed first, as emplace would keep an existing override.
  Forget(resourcePath);
  overrides_.emplace(std::string(resourcePath), std::make_shared<const nlohmann::json>(std::move(json)));
}

void Content::Forget(std::string_view resourcePath) {
  if (auto it = cache_.find(resourcePath); it != cache_.end()) cache_.erase(it);
  if (auto it = overrides_.find(resourcePath); it != overrides_.end()) overrides_.erase(it);
  // Asset keys are the type name, a newline and the path, so this matches every type built from
  // the path. The newline keeps "Pin" from matching "Prefabs/Pin".
  const std::string suffix = "\n" + std::string(resourcePath);
  std::erase_if(assets_, [&suffix](const auto& entry) { return entry.first.ends_with(suffix); });
}

std::vector<std::string> Content::List(std::string_view folder) const {
  std::vector<std::string> found;
  // A folder has no extension. Only the disk is read, so an override without a file is not listed.
  auto dir = Resolve(folder, "");
  std::error_code ec;
  if (!dir || !std::filesystem::is_directory(*dir, ec)) return found;
  for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    found.push_back(std::string(folder) + "/" + entry.path().stem().string());
  }
  // Directory iteration has no specified order.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace sluice
