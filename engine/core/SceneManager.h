#pragma once
// The scenes of the game, registered by build index as builder functions. A
// load requested during a frame happens at the end of that frame: every object
// not marked to survive is destroyed, then the builder runs.
#include <functional>
#include <map>
#include <string>

namespace engine {

class World;

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;

  void Register(int buildIndex, std::string name, Builder builder);
  bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
  // Unknown indices are refused with a log line (the current scene stays).
  void LoadScene(int buildIndex);
  int ActiveSceneIndex() const { return active_; }
  bool LoadPending() const { return pending_ >= 0; }
  int LoadCount() const { return loadCount_; }

  // Called by the runtime at the end of a frame; true when a scene was loaded.
  bool ApplyPendingLoad(World& world);

 private:
  struct Scene {
    std::string name;
    Builder builder;
  };
  std::map<int, Scene> scenes_;
  int active_ = -1;
  int pending_ = -1;
  int loadCount_ = 0;
};

}  // namespace engine
