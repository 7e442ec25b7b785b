// Spawning shipped prefabs the way a pool does: Instantiate(path) on the expanded form kept in the content
// cache, side by side with expanding the same template from its JSON at every spawn (the baseline). Prints
// the medians and their ratio at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"

namespace {

constexpr int kBatch = 50;  // spawns between two clean-ups
const char* const kPrefabs[] = {"Prefabs/DropBlue", "Prefabs/ContainerBlue", "Prefabs/Laser"};

struct Row {
  double cached = 0, expanded = 0;  // median microseconds a spawn
};
std::map<std::string, Row> rows;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Spawn(benchmark::State& state, const char* prefab, bool fromCache) {
  sluice::SetLogQuiet(true);
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  sluice::Engine engine(SLUICE_CONTENT_DIR, registry);
  sluice::GameObject* pool = engine.CreateObject("Pool");
  const auto json = engine.content().LoadJson(prefab);
  engine.Instantiate(prefab, pool);  // warms both caches
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i)
      benchmark::DoNotOptimize(fromCache ? engine.Instantiate(prefab, pool) : engine.Instantiate(*json, pool, prefab));
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                      kBatch);
    state.PauseTiming();
    for (sluice::Transform* child : pool->transform().children()) engine.Destroy(&child->gameObject());
    engine.Frame(0);
    state.ResumeTiming();
  }
  (fromCache ? rows[prefab].cached : rows[prefab].expanded) = Median(samples);
}

void BM_SpawnCached(benchmark::State& state) { Spawn(state, kPrefabs[state.range(0)], true); }
void BM_SpawnExpanded(benchmark::State& state) { Spawn(state, kPrefabs[state.range(0)], false); }
BENCHMARK(BM_SpawnCached)->DenseRange(0, std::size(kPrefabs) - 1)->Iterations(40);
BENCHMARK(BM_SpawnExpanded)->DenseRange(0, std::size(kPrefabs) - 1)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nmedian us a spawn          cached  expanded  ratio\n");
  for (const auto& [prefab, r] : rows)
    std::printf("%-24s %8.1f %9.1f %5.2fx\n", prefab.c_str(), r.cached, r.expanded,
                r.cached > 0 ? r.expanded / r.cached : 0);
}
