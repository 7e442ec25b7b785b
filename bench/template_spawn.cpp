// Spawning shipped prefabs the way a pool does: Instantiate(path) on the prototype kept in the content cache,
// side by side with two baselines: reading every field from the cached expanded template at each spawn (the
// prototype's fields not yet recorded, as at its first instance), and expanding the template from its JSON at
// every spawn. Prints the medians and their ratios at the end.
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
#include "engine/scene/prototype.h"
#include "engine/scene/registry.h"
#include "game/game_components.h"

namespace {

constexpr int kBatch = 50;  // spawns between two clean-ups
const char* const kPrefabs[] = {"Prefabs/DropBlue", "Prefabs/ContainerBlue", "Prefabs/Laser"};

enum class From { Prototype, CachedJson, Expanded };

struct Row {
  double prototype = 0, cachedJson = 0, expanded = 0;  // median microseconds a spawn
};
std::map<std::string, Row> rows;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A prototype as compiled, before its first instance records the fields: every build of it reads the JSON.
void Unrecord(sluice::Prototype& p, const std::shared_ptr<const nlohmann::json>& source) {
  p.recorded = false;
  p.source = source;
  for (auto& node : p.nodes)
    for (auto& part : node.parts) {
      part.record.answers.clear();
      part.unread.clear();
    }
}

void Spawn(benchmark::State& state, const char* prefab, From from) {
  sluice::SetLogQuiet(true);
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  sluice::Engine engine(SLUICE_CONTENT_DIR, registry);
  sluice::GameObject* pool = engine.CreateObject("Pool");
  const auto json = engine.content().LoadJson(prefab);
  auto readsJson = engine.Compile(*json, prefab);
  const auto source = readsJson->source;
  engine.Instantiate(prefab, pool);  // compiles and records the cached prototype
  std::vector<double> samples;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      switch (from) {
        case From::Prototype: benchmark::DoNotOptimize(engine.Instantiate(prefab, pool)); break;
        case From::CachedJson:
          Unrecord(*readsJson, source);
          benchmark::DoNotOptimize(engine.Build(*readsJson, pool));
          break;
        case From::Expanded: benchmark::DoNotOptimize(engine.Instantiate(*json, pool, prefab)); break;
      }
    }
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                      kBatch);
    state.PauseTiming();
    for (sluice::Transform* child : pool->transform().children()) engine.Destroy(&child->gameObject());
    engine.Frame(0);
    state.ResumeTiming();
  }
  Row& row = rows[prefab];
  (from == From::Prototype ? row.prototype : from == From::CachedJson ? row.cachedJson : row.expanded) = Median(samples);
}

void BM_SpawnPrototype(benchmark::State& state) { Spawn(state, kPrefabs[state.range(0)], From::Prototype); }
void BM_SpawnCachedJson(benchmark::State& state) { Spawn(state, kPrefabs[state.range(0)], From::CachedJson); }
void BM_SpawnExpanded(benchmark::State& state) { Spawn(state, kPrefabs[state.range(0)], From::Expanded); }
BENCHMARK(BM_SpawnPrototype)->DenseRange(0, std::size(kPrefabs) - 1)->Iterations(40);
BENCHMARK(BM_SpawnCachedJson)->DenseRange(0, std::size(kPrefabs) - 1)->Iterations(40);
BENCHMARK(BM_SpawnExpanded)->DenseRange(0, std::size(kPrefabs) - 1)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nmedian us a spawn        prototype  cached-json  expanded  json/prototype  expanded/prototype\n");
  for (const auto& [prefab, r] : rows)
    std::printf("%-24s %9.1f %12.1f %9.1f %14.2fx %18.2fx\n", prefab.c_str(), r.prototype, r.cachedJson, r.expanded,
                r.prototype > 0 ? r.cachedJson / r.prototype : 0, r.prototype > 0 ? r.expanded / r.prototype : 0);
}
