#pragma once
// The global state of play. Only BeforeStart (a level's scene is created) and
// Normal (the first tap) are ever assigned; the rest are kept for saves and tools.
namespace game {

enum class GameState : int {
  BeforeStart = 0,
  Normal = 1,
  FinishState1 = 2,
  FinishState2 = 3,
  Victory = 4,
  Failed = 5,
  Drawing = 6,
  Tattooing = 7,
};

}  // namespace game
