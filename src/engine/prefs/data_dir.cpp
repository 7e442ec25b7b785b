#include "engine/prefs/data_dir.h"

#include <cstdlib>

namespace sluice {
namespace {
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "sluice";
  if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "sluice";
  return std::filesystem::path(".") / "sluice-data";
}

}  // namespace sluice
