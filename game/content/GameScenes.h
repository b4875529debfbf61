#pragma once
// The game's two scenes, built in code: the start-up scene (build index 0)
// and the game scene (build index 1).
#include "game/core/SceneLoader.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

class GameScenes {
 public:
  static constexpr int kStartup = 0;
  static constexpr int kGame = SceneLoader::kGameSceneIndex;

  static void Register(engine::SceneManager& scenes);
  static void BuildStartup(engine::World& world);
  static void BuildGame(engine::World& world);
};

}  // namespace game
