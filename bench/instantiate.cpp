// Instantiate and Destroy of a 10-object template (a root and nine children,
// each with a behaviour, half of them with a collider), in a world that already
// holds a scene's worth of objects: time and heap allocations per object.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace {

constexpr int kTemplateObjects = 10;
constexpr int kSceneObjects = 500;  // already there, as in a level

struct Piece : engine::Behaviour {
  int awakened = 0;
  void Awake() override { ++awakened; }
};

engine::Template TenObjects() {
  return engine::Template{"cube", [](engine::GameObject& root) {
                            root.AddComponent<Piece>();
                            root.AddComponent<engine::BoxCollider>();
                            for (int i = 1; i < kTemplateObjects; ++i) {
                              engine::GameObject& child = root.GetWorld().CreateObject("part", &root.GetTransform());
                              child.GetTransform().SetLocalPosition({0.1f * static_cast<float>(i), 0, 0});
                              child.AddComponent<Piece>();
                              if (i % 2 == 0) child.AddComponent<engine::BoxCollider>();
                            }
                          }};
}

void InstantiateDestroy(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kSceneObjects; ++i) world.CreateObject("scene").AddComponent<Piece>();
  const engine::Template recipe = TenObjects();
  bench::AllocationMeter allocations;
  uint64_t rounds = 0;
  for (auto _ : state) {
    engine::GameObject& root = world.Instantiate(recipe);
    benchmark::DoNotOptimize(&root);
    world.Destroy(root);
    world.FlushDestroyed();
    ++rounds;
  }
  const double objects = static_cast<double>(rounds) * kTemplateObjects;
  state.counters["per_object"] = benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_object"] = static_cast<double>(allocations.Count()) / objects;
}
BENCHMARK(InstantiateDestroy);

}  // namespace

BENCHMARK_MAIN();
