// The whole frame a player sees, against its budget: a stage opened through the real game flow (start
// scene, director, HUD), then the median time of a frame (logic and drawing) and the heap allocations a
// steady frame makes, headless on the software path and, when a display is there, in a window.
//   bench_frame_budget            (Level 12 of the pin-pulling game; more stages: add a MeasureStage line)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/base/app_config.h"
#include "engine/base/draw_list.h"
#include "engine/base/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_pass.h"
#include "engine/render/video.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "flow/data_manager.h"
#include "flow/game_components.h"
#include "flow/game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmup = 120;  // the level's intro and the liquid's first settling
constexpr int kSamples = 240;

struct Result {
  double medianMs = 0;
  double allocationsPerFrame = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Opens `scene` with `level` as the director's stage to play, the way the game's own flow does.
Result MeasureStage(sluice::Video& video, const std::string& scene, const std::string& level) {
  const auto dir = std::filesystem::temp_directory_path() / ("sluice_frame_budget_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  sluice::AppConfig::dataDir = dir;
  sluice::AppConfig::headless = true;
  auto store = sluice::PrefStore::Open(dir / "prefs.sqlite3");
  sluice::PlayerPrefs::SetStore(store.get());
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  Result result;
  {
    sluice::Engine engine(SLUICE_CONTENT_DIR, registry);
    engine.SetScreenSize(video.OutputPixels());
    engine.LoadScene("Start");
    for (int i = 0; i < 30 && engine.sceneName() == "Start"; ++i) engine.Frame(kDt);
    GameManager::overrideLevelContent = level;
    if (DataManager::instance) DataManager::instance->fisrtLayer = UICanvasKey::INGAME;
    engine.LoadSceneAsync(scene);
    sluice::DrawList list;
    auto frame = [&] {
      engine.Frame(kDt);
      if (auto* analytics = AnalyticHelper::Service()) analytics->WaitForChecks();
      video.Draw(list, sluice::RenderPass::BuildFrame(engine, list));
    };
    for (int i = 0; i < kWarmup; ++i) frame();
    std::vector<double> times;
    const uint64_t before = sluice::bench::AllocationCount();
    for (int i = 0; i < kSamples; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      frame();
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    result.allocationsPerFrame = static_cast<double>(sluice::bench::AllocationCount() - before) / kSamples;
    result.medianMs = Median(times);
  }
  sluice::PlayerPrefs::SetStore(nullptr);
  store.reset();
  std::filesystem::remove_all(dir);
  return result;
}

void Report(const char* path, const std::string& level, const Result& r) {
  std::printf("%-8s %-16s frame median %.3f ms, %.1f allocations/frame\n", path, level.c_str(), r.medianMs,
              r.allocationsPerFrame);
}

}  // namespace

int main() {
  sluice::SetLogQuiet(true);
  const std::string scene = "GamePlay_Tugline", level = "Level/Level12";
  std::string error;
  if (auto headless = sluice::Video::OpenHeadless(540, 960, &error)) {
    Report("headless", level, MeasureStage(*headless, scene, level));
  } else {
    std::printf("headless: %s\n", error.c_str());
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::printf("window   no display (run under xvfb-run for a window)\n");
    return 0;
  }
  setenv("SDL_RENDER_VSYNC", "0", 1);  // the frame's own cost, not the wait for the display's refresh
  if (auto window = sluice::Video::OpenWindow("sluice frame budget", 540, 960, &error)) {
    Report("window", level, MeasureStage(*window, scene, level));
  } else {
    std::printf("window   %s\n", error.c_str());
  }
  return 0;
}
