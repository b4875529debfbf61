/*
 * Keeps scene builders by index and changes scenes in two steps: a request only records the index,
 * and applying it clears the world and runs the builder.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  scenes_[buildIndex] = Scene{std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    Log::Error("scene load refused: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pending_ = buildIndex;
}

bool SceneManager::ApplyPendingLoad(World& world) {
  if (pending_ < 0) return false;
  int index = pending_;
  // Cleared before the builder runs, so a load requested by the builder stays pending.
  pending_ = -1;
  world.DestroyAllExceptSurvivors();
  active_ = index;
  ++loadCount_;
  world.BeginBuild();
  scenes_.at(index).builder(world);
  world.EndBuild();
  return true;
}

}  // namespace engine
