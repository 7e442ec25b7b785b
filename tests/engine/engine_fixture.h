// A headless engine on a throw-away content folder, for platform tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/base/log.h"
#include "engine/scene/registry.h"

class EngineFixture : public ::testing::Test {
 protected:
  // The folder is named after the process and the test, so tests running in parallel do not share
  // content. Leftovers under the same name are removed first.
  void SetUp() override {
    content_ = std::filesystem::temp_directory_path() /
               ("sluice-engine-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(content_);
    std::filesystem::create_directories(content_ / "scenes");
    registry_ = std::make_shared<sluice::ComponentRegistry>();
    sluice::RegisterEngineComponents(*registry_);
    sluice::SetLogQuiet(true);
  }
  // The engine goes before its content folder is deleted, so it never runs without its files.
  void TearDown() override {
    engine_.reset();
    sluice::SetLogQuiet(false);
    std::filesystem::remove_all(content_);
  }
  // Built on first use, so a test can write content before the engine starts. After
  // engine_.reset() the next call makes a fresh one on the same folder and registry.
  sluice::Engine& engine() {
    if (!engine_) engine_ = std::make_unique<sluice::Engine>(content_, registry_);
    return *engine_;
  }
  // Takes the path without its extension, as in "Prefabs/Spark". The temporary stream closes at
  // the end of the statement, so the file is complete on return.
  void WriteContent(const std::string& path, const nlohmann::json& json) {
    std::filesystem::create_directories((content_ / path).parent_path());
    std::ofstream(content_ / (path + ".json")) << json.dump();
  }
  // Steps are of fixed length, so 60 frames are one second of game time however fast the test
  // runs.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine().Frame(dt);
  }

  std::filesystem::path content_;
  std::shared_ptr<sluice::ComponentRegistry> registry_;
  std::unique_ptr<sluice::Engine> engine_;
};
