#pragma once
// The end of a level as the player sees it, once the round has resolved: the
// score board's rows, a floating counter over each colour's heaviest tile, the
// cubes' numbers flying into them, the crown over the winner, then the
// outcome (reported, and handed to the result screens) and the winner's cubes
// flashing. Lives beside the board on the level template.
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/rules/Resolution.h"

namespace game {

class Block;
class BlockGrid;

class ScoreSequence : public engine::Behaviour {
 public:
  static constexpr float kFlyStep = 0.02f;
  static constexpr float kFlySeconds = 0.1f;
  static constexpr float kCountSeconds = 0.11f;
  static constexpr float kCrownDelay = 0.1f;
  static constexpr float kFinishDelay = 1.0f;
  // The share of the player's total paid out on a loss.
  static constexpr float kConsolationShare = 0.25f;
  static constexpr float kCanvasBase = 1.105f;
  static constexpr float kCanvasPerUnit = 0.02f;
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr int kFlashLoops = 5;
  static constexpr float kCounterGapPixels = 6.0f;
  static constexpr float kGiveWaySeconds = 0.2f;  // counters and crown shrink away under a result card

  BlockGrid* grid = nullptr;  // handed in when the level is built

  void Awake() override;

 private:
  void Run(const Resolution& result);
  void FillRows(const Resolution& result);
  void SpreadCounters(const Resolution& result);
  void GiveWay();
  engine::Routine SendTextToTarget(Block* tile, float delay);
  engine::Routine PutTheCrownDelay(float delay, engine::GameObject* canvas);
  engine::Routine FinishDelay(float delay, BlockType winner, int playerTotal);
  engine::Routine WaveVictoryDance(Block* tile, float delay);

  float increasingAmount = 12.0f;
  float flyTime = 0.0f;
  std::map<BlockType, engine::Ref<engine::GameObject>> finishCanvasDict;
};

}  // namespace game
