// Any JSON given as a template is instantiated into a headless engine on the shipped content, with every
// engine and game component, and runs a few frames: bad parts are skipped with a log line, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"

namespace {

constexpr int kFrames = 5;

std::shared_ptr<sluice::ComponentRegistry> Registry() {
  static const auto registry = [] {
    auto r = std::make_shared<sluice::ComponentRegistry>();
    sluice::RegisterEngineComponents(*r);
    RegisterGameComponents(*r);
    return r;
  }();
  return registry;
}

// Components that read or write preferences get a store of their own, away from any player's data.
void UseScratchStore() {
  static const auto dir = std::filesystem::temp_directory_path() / ("sluice-fuzz-content-" + std::to_string(::getpid()));
  static std::unique_ptr<sluice::PrefStore> store;
  if (store) return;
  std::filesystem::create_directories(dir);
  store = sluice::PrefStore::Open(dir / "prefs.sqlite3");
  sluice::PlayerPrefs::SetStore(store.get());
  std::atexit([] {
    sluice::PlayerPrefs::SetStore(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sluice::SetLogQuiet(true);
  UseScratchStore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto templ = nlohmann::json::parse(data, data + size, nullptr, false);
  if (templ.is_discarded()) return 0;
  sluice::Random::Seed(1);
  sluice::Engine engine(SLUICE_CONTENT_DIR, Registry());
  engine.Instantiate(templ);
  for (int i = 0; i < kFrames; ++i) engine.Frame(1.0f / 60.0f);
  return 0;
}
