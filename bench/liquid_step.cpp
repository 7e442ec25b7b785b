// Liquid step cost: our ParticleWorld beside a b2World, against the same particles as plain Box2D circle
// bodies, for growing particle counts; plus the metaball rasterizer. Prints a table of medians at the end,
// beside the shape of the settled pile (after 30 s): its height, the smallest gap between two particles and the
// speed of the fastest particle.
//   bench_liquid_step [--table] [benchmark options]   (--table: only one line per count, for scripts)
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/metaball_raster.h"
#include "engine/physics/particle_world.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.08f;
constexpr float kBox = 10.0f;
constexpr int kWarmupSteps = 50;  // about one second: the pile has landed and is settling
constexpr int kSettleSteps = 1500;  // 30 s: the pile has come to rest
const int kCounts[] = {250, 500, 1000, 2000, 4000};

std::map<int, std::vector<double>> oursMs, box2dMs, rasterMs;

std::unique_ptr<b2World> MakeBoxWorld() {
  auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  b2Body* walls = world->CreateBody(&def);
  const b2Vec2 corners[4] = {{0, 0}, {kBox, 0}, {kBox, kBox}, {0, kBox}};
  for (int i = 0; i < 4; ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
    walls->CreateFixture(&edge, 0.0f);
  }
  return world;
}

// A block of particles spread over the box, loose enough to fall and splash before settling.
b2Vec2 StartPosition(int i) {
  constexpr int kColumns = 62;
  return {0.3f + (i % kColumns) * 0.15f, 0.3f + (i / kColumns) * 0.15f};
}

// Puts n particles at their start positions and runs the box for `steps` steps.
void PourAndRun(b2World& world, sluice::ParticleWorld& liquid, int n, int steps) {
  for (int i = 0; i < n; ++i) {
    sluice::ParticleDef def;
    def.position = {StartPosition(i).x, StartPosition(i).y};
    liquid.Create(def);
  }
  for (int s = 0; s < steps; ++s) {
    world.Step(kDt, 8, 3);
    liquid.Step(kDt);
  }
}

double Elapsed(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_OursStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = MakeBoxWorld();
  sluice::ParticleWorld liquid(world.get());
  PourAndRun(*world, liquid, n, kWarmupSteps);
  auto& samples = oursMs[n];
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world->Step(kDt, 8, 3);
    liquid.Step(kDt);
    const double ms = Elapsed(t0);
    samples.push_back(ms);
    state.SetIterationTime(ms * 1e-3);
  }
}

void BM_Box2dCircles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = MakeBoxWorld();
  b2CircleShape circle;
  circle.m_radius = kRadius;
  for (int i = 0; i < n; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = StartPosition(i);
    world->CreateBody(&def)->CreateFixture(&circle, 1.0f);
  }
  for (int s = 0; s < kWarmupSteps; ++s) world->Step(kDt, 8, 3);
  auto& samples = box2dMs[n];
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world->Step(kDt, 8, 3);
    const double ms = Elapsed(t0);
    samples.push_back(ms);
    state.SetIterationTime(ms * 1e-3);
  }
}

// The settled liquid drawn into a 270x480 image (a 1080x1920 screen at quarter resolution).
void BM_Metaballs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = MakeBoxWorld();
  sluice::ParticleWorld liquid(world.get());
  PourAndRun(*world, liquid, n, kWarmupSteps);
  constexpr int kWidth = 270, kHeight = 480;
  constexpr float kPixelsPerUnit = kWidth / kBox;
  std::vector<int32_t> handles;
  liquid.AliveHandles(handles);
  std::vector<sluice::Vec2> centers;
  for (int32_t h : handles) {
    const sluice::Vec2 p = liquid.GetPosition(h);
    centers.push_back({p.x * kPixelsPerUnit, kHeight - p.y * kPixelsPerUnit});
  }
  sluice::MetaballLayer layer;
  layer.centers = centers;
  layer.radius = 2.5f * kRadius * kPixelsPerUnit;
  layer.fill = {0.9f, 0.2f, 0.2f, 1.0f};
  layer.outline = {1.0f, 1.0f, 1.0f, 0.76f};
  layer.smoothing = 2;  // as the game smooths particles of this size
  std::vector<uint32_t> pixels;
  auto& samples = rasterMs[n];
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    sluice::RasterizeMetaballs({&layer, 1}, kWidth, kHeight, pixels);
    benchmark::DoNotOptimize(pixels.data());
    const double ms = Elapsed(t0);
    samples.push_back(ms);
    state.SetIterationTime(ms * 1e-3);
  }
}

// The pile after kSettleSteps: its height (the top particle centre of each half-unit column across the box,
// averaged), the smallest distance between two particles in diameters, the fastest particle's speed, and how
// many left the box.
struct Pile {
  double height = 0, minGap = 0, maxSpeed = 0;
  int escaped = 0;
};

Pile SettledPile(int n) {
  auto world = MakeBoxWorld();
  sluice::ParticleWorld liquid(world.get());
  PourAndRun(*world, liquid, n, kSettleSteps);
  std::vector<int32_t> handles;
  liquid.AliveHandles(handles);
  std::vector<sluice::Vec2> p;
  Pile pile;
  for (int32_t h : handles) {
    p.push_back(liquid.GetPosition(h));
    pile.maxSpeed = std::max(pile.maxSpeed, static_cast<double>(liquid.GetVelocity(h).Length()));
  }
  constexpr int kColumns = 20;
  double tops[kColumns] = {};
  for (const sluice::Vec2& q : p) {
    if (!(q.x > 0 && q.x < kBox && q.y > 0 && q.y < kBox)) ++pile.escaped;
    const int column = std::clamp(static_cast<int>(q.x / kBox * kColumns), 0, kColumns - 1);
    tops[column] = std::max(tops[column], static_cast<double>(q.y));
  }
  for (double t : tops) pile.height += t / kColumns;
  double best = 1e30;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j) best = std::min(best, static_cast<double>(sluice::Distance(p[i], p[j])));
  pile.minGap = best / (2.0 * kRadius);
  return pile;
}

// Keeps Google Benchmark quiet when only the table is wanted.
class SilentReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void Counts(benchmark::internal::Benchmark* b) {
  for (int n : kCounts) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_OursStep)->Apply(Counts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);
BENCHMARK(BM_Box2dCircles)->Apply(Counts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Metaballs)->Apply(Counts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) {
  bool tableOnly = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--table") == 0) tableOnly = true;
    else argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (tableOnly) {
    SilentReporter silent;
    benchmark::RunSpecifiedBenchmarks(&silent);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  std::map<int, Pile> piles;
  for (int n : kCounts) piles[n] = SettledPile(n);
  if (tableOnly) {
    for (int n : kCounts)
      std::printf("particles %d ours_ms %.3f box2d_ms %.3f pile_height %.3f min_gap %.3f max_speed %.3f\n", n,
                  Median(oursMs[n]), Median(box2dMs[n]), piles[n].height, piles[n].minGap, piles[n].maxSpeed);
    return 0;
  }
  std::printf("\nMedian ms per 0.02 s step (ours includes the b2World step with the walls); the pile after 30 s\n");
  std::printf("%6s %10s %10s %8s %10s %8s %9s %9s %8s\n", "N", "ours", "Box2D", "ratio", "metaballs", "height",
              "min gap", "max speed", "escaped");
  for (int n : kCounts) {
    const double ours = Median(oursMs[n]), box = Median(box2dMs[n]), raster = Median(rasterMs[n]);
    std::printf("%6d %10.3f %10.3f %7.1fx %10.3f %8.3f %8.3fd %9.3f %8d\n", n, ours, box, ours > 0.0 ? box / ours : 0.0,
                raster, piles[n].height, piles[n].minGap, piles[n].maxSpeed, piles[n].escaped);
  }
  return 0;
}
