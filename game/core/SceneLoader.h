#pragma once
// The start-up scene's loader: waits a moment, then loads the game scene.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class SceneLoader : public engine::Behaviour {
 public:
  static constexpr float kLoadDelaySeconds = 0.8f;
  static constexpr int kGameSceneIndex = 1;

  void Start() override;

  std::vector<std::string> preloadTextures;  // resource paths the game scene draws first

 private:
  engine::Routine SceneLoad();
};

}  // namespace game
