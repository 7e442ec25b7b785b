// A headless engine on the real content with every component registered, for game-code tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "flow/analytic_helper.h"
#include "game/game_components.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a '/': one folder per test, so that removing it leaves nothing behind.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = std::filesystem::temp_directory_path() / ("sluice-game-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store_ = sluice::PrefStore::Open(dir_ / "prefs.sqlite3");
    sluice::PlayerPrefs::SetStore(store_.get());
    sluice::Random::Seed(1);
    sluice::SetLogQuiet(true);
    auto registry = std::make_shared<sluice::ComponentRegistry>();
    sluice::RegisterEngineComponents(*registry);
    RegisterGameComponents(*registry);
    engine_ = std::make_unique<sluice::Engine>(std::filesystem::path(SLUICE_TEST_DIR) / ".." / "content", registry);
  }
  void TearDown() override {
    engine_.reset();
    AnalyticHelper::SetService(nullptr);
    sluice::PlayerPrefs::SetStore(nullptr);
    store_.reset();
    sluice::SetLogQuiet(false);
    std::filesystem::remove_all(dir_);
  }
  sluice::Engine& engine() { return *engine_; }
  // Runs frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  sluice::GameObject* Spawn(const nlohmann::json& templ) { return engine_->Instantiate(templ); }
  // Presses the pointer at a world point in one frame and releases it in the next.
  void TapWorld(sluice::Vec2 world);

  std::filesystem::path dir_;
  std::unique_ptr<sluice::PrefStore> store_;
  std::unique_ptr<sluice::Engine> engine_;
};

#include "engine/render/camera.h"

inline void GameFixture::TapWorld(sluice::Vec2 world) {
  sluice::Camera* cam = engine_->mainCamera();
  ASSERT_NE(cam, nullptr) << "a tap needs a main camera";
  const sluice::Vec2 s = cam->WorldToScreenPoint({world, 0});
  // The move is queued ahead of the press so that the pointer is already at the target when it
  // goes down.
  engine_->input.QueuePointerMove(s);
  engine_->input.QueuePointerDown(s);
  Frames(1);
  engine_->input.QueuePointerUp(s);
  Frames(1);
}
