// Whole-game cost with liquid: a synthetic pour of N particles into a 10-unit box through the real engine
// (physics step, and whole frame = logic + drawing to SDL's software renderer), side by side with a bare
// Box2D world holding the same particles as plain circle bodies and the same walls; plus the heaviest
// shipped level. Prints a table of medians and ratios at the end.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/draw_list.h"
#include "engine/base/log.h"
#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_pass.h"
#include "engine/render/video.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"

namespace {

// 50 steps make one simulated second, which is also the length of the warm-up in the bare Box2D
// world.
constexpr float kDt = 0.02f;
constexpr int kWarmup = 50;
constexpr int kSamples = 60;
// Used by both pour benchmarks, so each count gets a row with both sides filled in.
const int kCounts[] = {250, 500, 1000, 2000, 4000};

// Medians in milliseconds. A side whose benchmark was filtered out stays at 0.
struct Row {
  double ourStep = 0, ourFrame = 0, boxStep = 0, boxFrame = 0;
};
// Filled by the benchmarks and read by main once they have run. The map's order prints the counts
// ascending.
std::map<int, Row> rows;
std::string heaviestLevel;
double levelStep = 0, levelFrame = 0;
int levelParticles = 0;

// Takes a copy because it sorts. With an even number of samples it picks the upper middle one:
// index 30 of 60.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
// steady_clock never goes backwards, so a change of the system time can't spoil a sample.
template <class Fn>
double TimeMs(Fn fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
// Lays particles out in rows of 62, 0.15 apart, from the lower left corner. Particle 3999 falls in
// row 64 at y = -4.7 + 9.6 = 4.9, just inside the wall at 5; from index 4030 on they would start
// outside, so a larger count needs a tighter grid.
sluice::Vec2 Start(int i) { return {-4.7f + (i % 62) * 0.15f, -4.7f + (i / 62) * 0.15f}; }

// The game's components are registered next to the engine's because shipped levels are
// instantiated as well.
std::shared_ptr<sluice::ComponentRegistry> Registry() {
  auto r = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*r);
  RegisterGameComponents(*r);
  return r;
}

std::unique_ptr<sluice::Video> Headless() {
  std::string error;
  return sluice::Video::OpenHeadless(540, 960, &error);
}

// Warms the scene up, then takes the median of a physics step alone and of a whole drawn frame.
void TimeEngine(sluice::Engine& engine, double& stepMs, double& frameMs) {
  auto video = Headless();
  sluice::DrawList list;
  for (int i = 0; i < kWarmup; ++i) engine.Frame(kDt);
  std::vector<double> steps, frames;
  // Each sample advances the scene by a lone step and then by a frame, so the liquid keeps moving
  // between measurements.
  for (int i = 0; i < kSamples; ++i) {
    steps.push_back(TimeMs([&] { engine.physics().Step(kDt); }));
    frames.push_back(TimeMs([&] {
      engine.Frame(kDt);
      video->Draw(list, sluice::RenderPass::BuildFrame(engine, list));
    }));
  }
  stepMs = Median(steps);
  frameMs = Median(frames);
}

// The pour through the engine: walls, a spawner, N particle objects.
void BuildPour(sluice::Engine& engine, int n) {
  auto* cam = engine.CreateObject("Camera");
  cam->tag = "MainCamera";
  // A half height of 5.5 shows 11 units, the same scale as `ppu` in BM_BareBox2D.
  cam->AddComponent<sluice::Camera>()->orthographicSize = 5.5f;
  auto* walls = engine.CreateObject("Walls");
  auto* edge = walls->AddComponent<sluice::EdgeCollider2D>();
  edge->points = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  edge->loop = true;
  // Comes after the points and the loop flag are set, so that the rebuild works from the final
  // outline.
  edge->Rebuild();
  auto* spawner = engine.CreateObject("Spawner");
  spawner->AddComponent<sluice::LiquidSpawner>();
  for (int i = 0; i < n; ++i) {
    auto* p = engine.CreateObject("1", spawner);
    p->tag = "Metaball_liquid";
    // The same Start positions as in the bare world, so both sides begin from the same layout.
    p->transform().localPosition = {Start(i), 0};
    p->AddComponent<sluice::LiquidParticle>();
  }
}

void BM_EnginePour(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sluice::Engine engine(SLUICE_CONTENT_DIR, Registry());
  BuildPour(engine, n);
  // The figures that count go into `rows`; the library's own timing of this loop also includes the
  // warm-up and opening the video.
  for (auto _ : state) TimeEngine(engine, rows[n].ourStep, rows[n].ourFrame);
}

void BM_BareBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  b2World world({0, -9.81f});
  b2BodyDef wallDef;
  // A default b2BodyDef is static, so the walls stay put.
  b2Body* walls = world.CreateBody(&wallDef);
  const b2Vec2 corners[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  b2ChainShape chain;
  chain.CreateLoop(corners, 4);
  walls->CreateFixture(&chain, 0);
  std::vector<b2Body*> bodies;
  for (int i = 0; i < n; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {Start(i).x, Start(i).y};
    b2Body* b = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.08f;
    // Box2D clones the shape into the fixture, so the local `circle` may go out of scope.
    b->CreateFixture(&circle, 1);
    bodies.push_back(b);
  }
  auto video = Headless();
  sluice::DrawList list;
  // 11 world units span 1920 pixels, about 174.5 each. Screen y grows downwards, hence the minus
  // below: a particle at y = 1 is drawn at 960 - 174.5 = 785.5.
  const float ppu = 1920.0f / 11.0f;
  for (int i = 0; i < kWarmup; ++i) world.Step(kDt, 8, 3);
  std::vector<double> steps, frames;
  // From 2000 particles up this leaves 60 / 6 = 10 samples.
  const int samples = n >= 2000 ? kSamples / 6 : kSamples;  // bare circles get very slow: fewer samples
  for (auto _ : state) {
    for (int i = 0; i < samples; ++i) {
      steps.push_back(TimeMs([&] { world.Step(kDt, 8, 3); }));
      frames.push_back(TimeMs([&] {
        // Steps again inside the frame timing, so a sample moves this world two steps and the
        // frame figure includes physics.
        world.Step(kDt, 8, 3);
        list.Clear();
        for (b2Body* b : bodies) {
          const b2Vec2 p = b->GetPosition();
          list.FillCircle({540 + p.x * ppu, 960 - p.y * ppu}, 0.08f * ppu, {0.2f, 0.5f, 1, 1}, 8);
        }
        video->Draw(list, {0.7f, 0.9f, 1, 1});
      }));
    }
  }
  rows[n].boxStep = Median(steps);
  rows[n].boxFrame = Median(frames);
}

void BM_HeaviestLevel(benchmark::State& state) {
  sluice::Engine engine(SLUICE_CONTENT_DIR, Registry());
  // The heaviest level is the one with the most liquid particles.
  for (const auto& path : engine.content().List("Level")) {
    sluice::GameObject* root = engine.Instantiate(path);
    if (!root) continue;
    std::vector<sluice::LiquidParticle*> particles;
    root->GetComponentsInChildren(particles, true);
    // The strict comparison keeps the first of equally heavy levels, and a level without particles
    // is never chosen because the count starts at 0.
    if (static_cast<int>(particles.size()) > levelParticles) {
      levelParticles = static_cast<int>(particles.size());
      heaviestLevel = path;
    }
    engine.Destroy(root);
    // Gives the engine a frame after each Destroy, with no time passing, before the next level is
    // built.
    engine.Frame(0);
  }
  // Also the case when levels exist but none has a particle.
  if (heaviestLevel.empty()) {
    state.SkipWithError("no level content");
    return;
  }
  // The engine that scanned the levels is reused, so the gameplay scene is loaded before the
  // chosen level is put in.
  engine.LoadScene("GamePlay_Tugline");
  engine.Instantiate(heaviestLevel);
  for (auto _ : state) TimeEngine(engine, levelStep, levelFrame);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int n : kCounts) b->Arg(n);
  // One iteration, because the benchmarks take their own samples; otherwise the library would
  // repeat the whole run to reach its minimum time.
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EnginePour)->Apply(Args);
BENCHMARK(BM_BareBox2D)->Apply(Args);
BENCHMARK(BM_HeaviestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sluice::SetLogQuiet(true);
  benchmark::Initialize(&argc, argv);
  // Has to finish before the table is printed, since the benchmarks fill the globals it reads.
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nmedian ms       step: ours  box2d  ratio | frame: ours  box2d  ratio\n");
  // The ratio is Box2D's time over ours, so above 1 the engine is faster: 2.0 ms against 0.5 ms
  // prints 4.0x. The floor of 1e-9 avoids dividing by zero.
  for (auto& [n, r] : rows)
    std::printf("%5d particles       %6.3f %6.2f %6.1fx |        %6.3f %6.2f %6.1fx\n", n, r.ourStep, r.boxStep,
                r.boxStep / std::max(1e-9, r.ourStep), r.ourFrame, r.boxFrame, r.boxFrame / std::max(1e-9, r.ourFrame));
  if (!heaviestLevel.empty())
    std::printf("heaviest level %s (%d particles): step %.3f ms, frame %.3f ms\n", heaviestLevel.c_str(),
                levelParticles, levelStep, levelFrame);
  benchmark::Shutdown();
  return 0;
}
