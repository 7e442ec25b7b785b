#include "engine/prefs/data_dir.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

#ifdef __EMSCRIPTEN__
// The page mounts the data folder on IndexedDB and queues the copy (web/sluice-page.js).
void PersistDataDir() {
  EM_ASM({
    if (Module.sluicePersistData) Module.sluicePersistData();
  });
}
#else
void PersistDataDir() {}
#endif

}  // namespace sluice
