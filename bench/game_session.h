// A whole game for a benchmark: a fresh data folder with its own preference store, every component registered,
// and an engine on the shipped content that has loaded the start scene. Gone with the session.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/base/app_config.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"

namespace sluice::bench {

class GameSession {
 public:
  // `name` names the data folder in the temp directory (with the process id).
  GameSession(const std::string& name, Vec2 screenPixels)
      : dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    AppConfig::dataDir = dir_;
    AppConfig::headless = true;
    store_ = PrefStore::Open(dir_ / "prefs.sqlite3");
    PlayerPrefs::SetStore(store_.get());
    auto registry = std::make_shared<ComponentRegistry>();
    RegisterEngineComponents(*registry);
    RegisterGameComponents(*registry);
    engine_ = std::make_unique<Engine>(SLUICE_CONTENT_DIR, registry);
    engine_->SetScreenSize(screenPixels);
    engine_->LoadScene("Start");
  }
  ~GameSession() {
    engine_.reset();
    PlayerPrefs::SetStore(nullptr);
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Engine& engine() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace sluice::bench
