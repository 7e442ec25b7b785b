/*
 * Picks the content folder by trying several sources in order. A folder asked for by flag or
 * variable is final: if it is unusable, the search ends with an error instead of falling through
 * to the next source.
 */
#include "engine/scene/content_dir.h"

#include <cstdlib>
#include <system_error>

namespace sluice {
namespace {

std::optional<std::filesystem::path> Requested(const std::filesystem::path& dir, const std::string& origin,
                                               std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return dir;
  const bool exists = std::filesystem::exists(dir, ec);
  if (error) *error = origin + " " + dir.string() + (exists ? " is not a folder" : " does not exist");
  return std::nullopt;
}

// An executable at /opt/game/bin/sluice gives /opt/game/share/sluice/content: the first
// parent_path drops the file name, the second the bin folder.
std::optional<std::filesystem::path> Installed() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "sluice" / "content";
  if (std::filesystem::is_directory(dir, ec)) return dir;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& requested, std::string* error) {
  if (!requested.empty()) return Requested(requested, "--content-dir", error);
  if (const char* env = std::getenv("SLUICE_CONTENT_DIR"); env && *env)
    return Requested(env, "SLUICE_CONTENT_DIR", error);
  if (auto installed = Installed()) return installed;
  // This is the build's macro, not the environment variable of the same name; it is returned
  // without a check that the folder exists.
  return std::filesystem::path(SLUICE_CONTENT_DIR);
}

}  // namespace sluice
