// The whole frame a player sees, against its budget: a stage opened through the real game flow (start
// scene, director, HUD), then the median time of a frame (logic and drawing) and the heap allocations a
// steady frame makes, headless on the software path and, when a display is there, in a window.
// Stages: Level 12 of the pin-pulling game, and the shipped level with the most liquid particles.
//   bench_frame_budget              both stages, headless and (with a display) in a window
//   bench_frame_budget --heaviest   only the number of the level with the most particles
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "game_session.h"
#include "engine/base/draw_list.h"
#include "engine/base/log.h"
#include "engine/physics/particle_world.h"
#include "engine/physics/physics.h"
#include "engine/render/render_pass.h"
#include "engine/render/video.h"
#include "engine/scene/engine.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "flow/data_manager.h"
#include "flow/game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmup = 120;  // the level's intro and the liquid's first settling
constexpr int kSamples = 240;

constexpr int kShippedLevels = 48;

struct Result {
  double medianMs = 0;
  uint64_t allocations = 0;  // over kSamples frames
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Opens `scene` with `level` as the director's stage to play, the way the game's own flow does, and hands
// the engine and a frame step (logic, and drawing when `draw`) to `use`.
template <typename Use>
void WithStage(sluice::Video& video, const std::string& scene, const std::string& level, Use use) {
  sluice::bench::GameSession session("sluice_frame_budget", video.OutputPixels());
  sluice::Engine& engine = session.engine();
  for (int i = 0; i < 30 && engine.sceneName() == "Start"; ++i) engine.Frame(kDt);
  if (DataManager::instance) DataManager::instance->OpenScene({.scene = scene, .firstLayer = UICanvasKey::INGAME, .levelContent = level});
  sluice::DrawList list;
  auto frame = [&](bool draw) {
    engine.Frame(kDt);
    if (auto* analytics = AnalyticHelper::Service()) analytics->WaitForChecks();
    if (draw) video.Draw(list, sluice::RenderPass::BuildFrame(engine, list));
  };
  use(engine, frame);
}

Result MeasureStage(sluice::Video& video, const std::string& scene, const std::string& level) {
  Result result;
  WithStage(video, scene, level, [&](sluice::Engine&, auto& frame) {
    for (int i = 0; i < kWarmup; ++i) frame(true);
    std::vector<double> times;
    times.reserve(kSamples);  // the measurement itself allocates nothing while it counts
    const uint64_t before = sluice::bench::AllocationCount();
    for (int i = 0; i < kSamples; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      frame(true);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    result.allocations = sluice::bench::AllocationCount() - before;
    result.medianMs = Median(times);
  });
  return result;
}

struct Heaviest {
  int number = 0;
  int particles = 0;
};

// The shipped puzzle level with the most liquid particles alive at any time over its first frames.
Heaviest HeaviestLevel(sluice::Video& video, const std::string& scene) {
  Heaviest heaviest;
  for (int n = 1; n <= kShippedLevels; ++n) {
    const std::string level = "Level/Level" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::path(SLUICE_CONTENT_DIR) / (level + ".json"))) continue;
    int most = 0;
    WithStage(video, scene, level, [&](sluice::Engine& engine, auto& frame) {
      for (int i = 0; i < kWarmup; ++i) {
        frame(false);
        most = std::max(most, static_cast<int>(engine.physics().particles().Count()));
      }
    });
    if (most > heaviest.particles) heaviest = {n, most};
  }
  return heaviest;
}

void Report(const char* path, const std::string& level, const Result& r) {
  std::printf("%-8s %-16s frame median %.3f ms, %.1f allocations/frame (%llu in %d frames)\n", path, level.c_str(),
              r.medianMs, static_cast<double>(r.allocations) / kSamples, static_cast<unsigned long long>(r.allocations),
              kSamples);
}

}  // namespace

int main(int argc, char** argv) {
  sluice::SetLogQuiet(true);
  const std::string scene = "GamePlay_Tugline";
  const bool heaviestOnly = argc > 1 && std::string(argv[1]) == "--heaviest";
  std::string error;
  auto headless = sluice::Video::OpenHeadless(540, 960, &error);
  if (!headless) {
    std::printf("headless: %s\n", error.c_str());
    return 1;
  }
  const Heaviest heaviest = HeaviestLevel(*headless, scene);
  if (heaviestOnly) {
    std::printf("%d\n", heaviest.number);
    return heaviest.number > 0 ? 0 : 1;
  }
  std::vector<std::string> levels = {"Level/Level12"};
  if (heaviest.number > 0) {
    std::printf("heaviest Level/Level%d: %d particles\n", heaviest.number, heaviest.particles);
    if (heaviest.number != 12) levels.push_back("Level/Level" + std::to_string(heaviest.number));
  }
  for (const std::string& level : levels) Report("headless", level, MeasureStage(*headless, scene, level));
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::printf("window   no display (run under xvfb-run for a window)\n");
    return 0;
  }
  setenv("SDL_RENDER_VSYNC", "0", 1);  // the frame's own cost, not the wait for the display's refresh
  if (auto window = sluice::Video::OpenWindow("sluice frame budget", 540, 960, &error)) {
    for (const std::string& level : levels) Report("window", level, MeasureStage(*window, scene, level));
  } else {
    std::printf("window   %s\n", error.c_str());
  }
  return 0;
}
