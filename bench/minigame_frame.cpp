// The mini-game's frame: its busiest level played headless through the real scene, the character
// sweeping under the balls and firing, measured over 600 frames once every pool has grown to what the
// level needs; beside it the heaviest pin-pulling level (the one with the most liquid particles) as the
// baseline. Prints the median frame time and the heap allocations per frame, for the logic (the engine's
// frame: physics, hooks, routines) and for the drawing (the frame's draw list and the software renderer),
// then one line per game with the whole frame's figures. The draw list is the one the warm-up drew into,
// as the game keeps one list for its whole run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "core/game_services.h"
#include "core/scene_request.h"
#include "engine/base/draw_list.h"
#include "engine/base/log.h"
#include "engine/physics/liquid_particle.h"
#include "engine/render/camera.h"
#include "engine/render/render_pass.h"
#include "engine/render/video.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"
#include "minigame/health.h"
#include "minigame/mini_game_manager.h"
#include "minigame/player_shooter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSamples = 600;

struct Figures {
  double logicMs = 0, drawMs = 0;
  double logicAllocs = 0, drawAllocs = 0;  // per frame
  double frameMs = 0;                       // median of logic and drawing together
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::shared_ptr<sluice::ComponentRegistry> Registry() {
  auto r = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*r);
  RegisterGameComponents(*r);
  return r;
}

// Runs `frames` frames, each after `beforeFrame`, timing and counting the logic and the drawing apart.
template <class Before>
Figures Measure(sluice::Engine& engine, sluice::Video& video, sluice::DrawList& list, int frames, Before beforeFrame) {
  std::vector<double> logic, draw, whole;
  logic.reserve(frames);
  draw.reserve(frames);
  whole.reserve(frames);
  uint64_t logicAllocs = 0, drawAllocs = 0;
  for (int i = 0; i < frames; ++i) {
    beforeFrame(i);
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t a0 = sluice::bench::AllocationCount();
    engine.Frame(kDt);
    const uint64_t a1 = sluice::bench::AllocationCount();
    const auto t1 = std::chrono::steady_clock::now();
    video.Draw(list, sluice::RenderPass::BuildFrame(engine, list));
    const uint64_t a2 = sluice::bench::AllocationCount();
    const auto t2 = std::chrono::steady_clock::now();
    logicAllocs += a1 - a0;
    drawAllocs += a2 - a1;
    logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    whole.push_back(logic.back() + draw.back());
  }
  return {Median(logic), Median(draw), static_cast<double>(logicAllocs) / frames, static_cast<double>(drawAllocs) / frames,
          Median(whole)};
}

// The level whose schedule makes the most balls (a ball of size k makes 2^k - 1 in all).
int BusiestLevel(const MiniGameResource& resource, int* balls) {
  int best = 0;
  *balls = -1;
  for (size_t i = 0; i < resource.listLevels.size(); ++i) {
    int total = 0;
    for (const BallDropData& d : resource.listLevels[i].listBallDrop) total += (1 << (static_cast<int>(d.ballSize) + 1)) - 1;
    if (total > *balls) {
      *balls = total;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Figures MiniGame(sluice::Video& video, int* level, int* balls) {
  sluice::Engine engine(SLUICE_CONTENT_DIR, Registry());
  engine.SetScreenSize({540, 960});
  if (auto json = engine.content().LoadJson("Data/MiniGameResource"))
    *level = BusiestLevel(MiniGameResource::FromJson(*json, "Data/MiniGameResource"), balls);
  // No director here: the busiest level travels in a scene request published as the director would.
  static SceneRequest request;
  request = {.scene = "GamePlay_BallBlast", .miniGameLevel = *level};
  GameServices::Publish({.scene = &request});
  engine.LoadScene("GamePlay_BallBlast");
  // No layers: the stage's own wins would stack game-over screens over the fight being measured.
  if (sluice::GameObject* layers = engine.Find("UICanvasController")) engine.Destroy(layers);
  engine.Frame(kDt);
  MiniGameManager* manager = MiniGameManager::instance;
  PlayerShooter* player = manager ? manager->player.Get() : nullptr;
  if (!player || !player->health) return {};
  player->health->SetHealth(1000000000);  // the character survives every touch: the fight goes on
  // The finger sweeps the width of the screen every four seconds, held down the whole time.
  auto finger = [&](int frame) {
    const float x = 4.5f * std::sin(frame * kDt * 2 * sluice::kPi / 4);
    engine.input.QueuePointerMove(engine.mainCamera()->WorldToScreenPoint({x, -8, 0}));
  };
  manager->OnPointerDown();
  // Three whole plays of the schedule grow every pool to what the level needs; the fourth is measured.
  int frame = 0;
  auto replay = [&] {
    manager->isGameOver = false;
    manager->isOutOfEnemy = false;
    manager->OnPointerDown();
    manager->StartGame();
  };
  sluice::DrawList list;
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < 60 * 45; ++i, ++frame) {
      finger(frame);
      engine.Frame(kDt);
      if (i % 30 == 0) video.Draw(list, sluice::RenderPass::BuildFrame(engine, list));
    }
    replay();
  }
  engine.Frame(kDt);  // the schedule's routine starts here
  return Measure(engine, video, list, kSamples, [&](int i) { finger(frame + i); });
}

Figures HeaviestPuzzleLevel(sluice::Video& video, std::string* name, int* particles) {
  sluice::Engine engine(SLUICE_CONTENT_DIR, Registry());
  engine.SetScreenSize({540, 960});
  for (const auto& path : engine.content().List("Level")) {
    sluice::GameObject* root = engine.Instantiate(path);
    if (!root) continue;
    std::vector<sluice::LiquidParticle*> found;
    root->GetComponentsInChildren(found, true);
    if (static_cast<int>(found.size()) > *particles) {
      *particles = static_cast<int>(found.size());
      *name = path;
    }
    engine.Destroy(root);
    engine.Frame(0);
  }
  if (name->empty()) return {};
  engine.LoadScene("GamePlay_Tugline");
  engine.Instantiate(*name);
  sluice::DrawList list;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kDt);
    if (i % 30 == 0) video.Draw(list, sluice::RenderPass::BuildFrame(engine, list));
  }
  return Measure(engine, video, list, kSamples, [](int) {});
}

}  // namespace

int main() {
  sluice::SetLogQuiet(true);
  std::string error;
  auto video = sluice::Video::OpenHeadless(540, 960, &error);
  if (!video) {
    std::fprintf(stderr, "bench_minigame_frame: no headless display: %s\n", error.c_str());
    return 1;
  }
  int level = 0, balls = 0, particles = 0;
  std::string puzzle;
  const Figures mini = MiniGame(*video, &level, &balls);
  const Figures base = HeaviestPuzzleLevel(*video, &puzzle, &particles);
  std::printf("over %d frames after warm-up        logic: median ms  allocs/frame | draw: median ms  allocs/frame\n",
              kSamples);
  std::printf("mini-game level %-2d (%3d balls)         %8.3f  %12.2f |       %8.3f  %12.2f\n", level + 1, balls,
              mini.logicMs, mini.logicAllocs, mini.drawMs, mini.drawAllocs);
  std::printf("%-22s (%4d particles) %8.3f  %12.2f |       %8.3f  %12.2f\n", puzzle.c_str(), particles, base.logicMs,
              base.logicAllocs, base.drawMs, base.drawAllocs);
  std::printf("mini-game / puzzle level frame time: logic %.2fx, draw %.2fx\n", mini.logicMs / std::max(1e-9, base.logicMs),
              mini.drawMs / std::max(1e-9, base.drawMs));
  std::printf("minigame allocations_per_frame %.2f frame_ms %.3f\n", mini.logicAllocs + mini.drawAllocs, mini.frameMs);
  std::printf("puzzle allocations_per_frame %.2f frame_ms %.3f\n", base.logicAllocs + base.drawAllocs, base.frameMs);
  return 0;
}
