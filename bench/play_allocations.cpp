// Heap allocations a frame of real play makes: recorded plays run through the QA driver against the whole
// game (start scene, director, HUD, sound, drawing), with every operator new counted. A scene's loading
// frame and the first frame after it (where its components start and fill their pools) may allocate; every
// later frame up to the level's result is counted.
//   start  the first seconds of Level 12 (liquid settling, hints, the HUD coming in)
//   pour   Level 15: a tube held for 2.5 s, then the liquid poured on into the cup
//   fight  the mini-game's busiest stage played to its win
// Prints one line each: `NAME allocations_per_frame X (COUNT in N frames, at most M in one)`; with `--where`
// also the call stacks of the counted allocations, most frequent first.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "alloc_counter.h"
#include "game_session.h"
#include "core/level_result.h"
#include "engine/base/draw_list.h"
#include "engine/base/log.h"
#include "engine/render/render_pass.h"
#include "engine/render/video.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "minigame/mini_game_resource.h"
#include "qa_runner.h"
#include "qa_script.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 120;
constexpr int kStartFrames = 240;  // what "start" counts after the level's first frame

struct Count {
  uint64_t total = 0;
  uint64_t most = 0;
  int frames = 0;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mini-game level whose schedule makes the most balls (a ball of size k makes 2^k - 1 in all).
int BusiestMiniGameLevel() {
  auto json = nlohmann::json::parse(ReadFile(std::filesystem::path(SLUICE_CONTENT_DIR) / "Data/MiniGameResource.json"));
  const MiniGameResource resource = MiniGameResource::FromJson(json, "Data/MiniGameResource");
  int best = 0, most = -1;
  for (size_t i = 0; i < resource.listLevels.size(); ++i) {
    int total = 0;
    for (const BallDropData& d : resource.listLevels[i].listBallDrop) total += (1 << (static_cast<int>(d.ballSize) + 1)) - 1;
    if (total > most) most = total, best = static_cast<int>(i);
  }
  return best;
}

// Plays `script` from a fresh profile and counts the allocations of the gameplay scene's frames after its
// first, up to the level's result or `limit` frames.
Count Play(sluice::Video& video, const std::filesystem::path& script, int limit, bool where) {
  Count count;
  std::string error;
  auto commands = ParseQaScript(ReadFile(script), &error);
  if (!commands) {
    std::printf("%s: %s\n", script.string().c_str(), error.c_str());
    return count;
  }
  LevelResult::Reset();  // each play decides its own level
  {
    sluice::bench::GameSession session("sluice_play_allocations", video.OutputPixels());
    sluice::Engine& engine = session.engine();
    QaRunner runner(std::move(*commands), [](const std::string&) { return true; });
    sluice::DrawList list;
    std::string scene = engine.sceneName();
    int sceneFrame = 0;  // frames since the current scene came in
    for (int frame = 0; frame < kMaxFrames && runner.BeforeFrame(engine); ++frame) {
      sluice::bench::CheckpointAllocationTrace();
      sluice::bench::SetAllocationTrace(where && sceneFrame >= 1 && scene.rfind("GamePlay", 0) == 0);
      const uint64_t before = sluice::bench::AllocationCount();
      engine.Frame(kDt);
      if (auto* analytics = AnalyticHelper::Service()) analytics->WaitForChecks();
      video.Draw(list, sluice::RenderPass::BuildFrame(engine, list));
      const uint64_t made = sluice::bench::AllocationCount() - before;
      sluice::bench::SetAllocationTrace(false);
      if (engine.sceneName() != scene || LevelResult::Last()) sluice::bench::RollbackAllocationTrace();
      if (engine.sceneName() != scene) {
        scene = engine.sceneName();
        sceneFrame = 0;
        continue;
      }
      ++sceneFrame;
      const bool gameplay = scene.rfind("GamePlay", 0) == 0;
      if (!gameplay || sceneFrame < 2) continue;
      if (LevelResult::Last() || count.frames >= limit) break;
      count.total += made;
      count.most = std::max(count.most, made);
      ++count.frames;
    }
  }
  return count;
}

void Report(const char* name, const Count& c, bool where) {
  std::printf("%-5s allocations_per_frame %.2f (%llu in %d frames, at most %llu in one)\n", name,
              c.frames ? static_cast<double>(c.total) / c.frames : 0.0, static_cast<unsigned long long>(c.total), c.frames,
              static_cast<unsigned long long>(c.most));
  if (where) sluice::bench::PrintAllocationTrace(stdout, 12);
}

}  // namespace

int main(int argc, char** argv) {
  const bool where = argc > 1 && std::string(argv[1]) == "--where";
  sluice::SetLogQuiet(true);
  std::string error;
  auto video = sluice::Video::OpenHeadless(540, 960, &error);
  if (!video) {
    std::printf("headless: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path tests = SLUICE_TESTS_DIR;
  Report("start", Play(*video, tests / "levels/Level12.win", kStartFrames, where), where);
  Report("pour", Play(*video, tests / "levels/Level15.win", kMaxFrames, where), where);
  const std::string stage = "minigame/Stage" + std::to_string(BusiestMiniGameLevel() + 1) + ".win";
  std::printf("fight on %s\n", stage.c_str());
  Report("fight", Play(*video, tests / stage, kMaxFrames, where), where);
  return 0;
}
