#pragma once
// The board of one level: every tile, their index by coordinate, the tray's
// cubes, the moves, the spread's bookkeeping and the end-of-level resolution.
// One per level template; reach it through `instance`. The rule code's
// BoardState mirrors the tiles, so the game and the level tool share the rule.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "game/board/rules/BoardState.h"
#include "game/board/rules/BlockType.h"
#include "game/board/rules/GridCoord.h"
#include "game/core/LevelAssetCreate.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Block;
class BeveledCube;
class StartingDragArea;

struct GridCoordHash {
  size_t operator()(GridCoord c) const noexcept {
    return std::hash<int64_t>()((static_cast<int64_t>(c.x) << 32) ^ static_cast<uint32_t>(c.y));
  }
};

class BlockGrid : public engine::Behaviour {
 public:
  static constexpr int kTweenCapacity = 1000;
  static constexpr int kSequenceCapacity = 200;
  static constexpr float kFlyStep = 0.02f;
  static constexpr float kFlySeconds = 0.1f;
  static constexpr float kCountSeconds = 0.11f;
  static constexpr float kCrownDelay = 0.1f;
  static constexpr float kFinishDelay = 1.0f;
  static constexpr float kCanvasBase = 1.105f;
  static constexpr float kCanvasPerUnit = 0.02f;
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr int kFlashLoops = 5;
  static constexpr float kAfterPlacementSeconds = 0.3f;
  static constexpr float kPanelFadeSeconds = 0.3f;
  static constexpr float kHandRiseSeconds = 0.5f;
  static constexpr float kHandGlideSeconds = 2.0f;
  static constexpr float kHandDipSeconds = 0.5f;
  static constexpr float kHandRiseY = 1.0f;
  static constexpr float kHandDipY = 0.8f;

  struct DirectionInner {
    static const std::vector<GridCoord>& GetDirectionList();
  };

  static inline engine::Ref<BlockGrid> instance;

  engine::Curve cashSendCurve;
  std::vector<Block*> allBlockList;
  std::vector<Block*> tempBlockList;
  std::unordered_map<GridCoord, Block*, GridCoordHash> blockTileDict;
  std::unordered_map<GridCoord, std::vector<GridCoord>, GridCoordHash> blockNeighbourTileDict;
  int movementCount = 1;
  int movementCountUsed = 0;
  std::vector<Block*> nextTurnBlocks;
  std::vector<Block*> startingBlocks;
  std::map<BlockType, int> weightControlDict;
  std::map<BlockType, Block*> maximumWeightBlock;
  std::vector<engine::ParticleSystem*> victoryConffetties;
  std::vector<engine::GameObject*> startingBlockAreaObjList;
  StartingDragArea* startingDragArea = nullptr;
  std::vector<int> startingBlockValue{1, 2, 3};
  std::vector<BeveledCube*> enemyBeveledCubeList;
  std::vector<BeveledCube*> playerBeveledCubeList;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpperPanelColor();
  std::vector<GridCoord> GetNeighbours(GridCoord blockCoord);
  void TriggerInitialBeveledCubeColorChange();

  void ShowTutorialHandNew(bool isActive);
  void MovementOfFinger(Block* blockWithFinger);

  void ControlAllBlocks();
  void PlayConffetties();

  void IncreaseStartingBlockValue();
  void IncreaseCubeNumber();
  void CheckUpgradePanel();

  std::shared_ptr<LevelAssetCreate> Asset() const { return levelAsset; }

  // Spread bookkeeping the tiles report to. A tile's cube landing ends its
  // step; when none is in the air and tiles stay empty, the level resolves as
  // it stands instead of waiting forever.
  void StartSpread();
  void OnCaptured(Block& source, Block& target);
  void OnLanded();
  // Takes a captured tile out of tempBlockList (its order is not kept).
  void RemoveFromTemp(Block* tile);
  bool SpreadStarted() const { return spreadStarted_; }
  bool Resolved() const { return resolved_; }
  BoardState& Rules() { return rules_; }
  int TileIndex(const Block& tile) const;

  // Times (game seconds since the scene loaded) of the level's milestones, for
  // reports; negative until they happen.
  struct Milestones {
    double spreadStart = -1, resolved = -1, crown = -1, outcome = -1;
  };
  const Milestones& Times() const { return times_; }
  engine::GameObject* TutorialFinger() const { return createdTutorialFinger.Get(); }
  BlockType Winner() const { return maxValueKey; }

 private:
  void FillTray(int groupIndex);
  void RemoveHand();
  void ColorMoveIcons();
  engine::Routine SendTextToTarget(Block* tile, float delay, std::map<BlockType, engine::GameObject*>* canvases);
  engine::Routine PutTheCrownDelay(float delay, engine::GameObject* canvas);
  engine::Routine FinishDelay(float delay, BlockType winner, int playerTotal);
  engine::Routine WaveVictoryDance(Block* tile, float delay);
  void Resolve();
  bool AnyTileEmpty() const;

  std::shared_ptr<LevelAssetCreate> levelAsset;
  float increasingAmount = 12.0f;
  engine::Ref<engine::GameObject> createdTutorialFinger;
  engine::Tween fingerTween;
  BoardState rules_;
  std::map<BlockType, engine::GameObject*> finishCanvasDict;
  float flyTime = 0.0f;
  BlockType maxValueKey = BlockType::Null;
  bool spreadStarted_ = false;
  bool resolved_ = false;
  int inFlight_ = 0;
  std::unordered_map<Block*, size_t> tempIndex_;  // position in tempBlockList
  Milestones times_;
};

}  // namespace game
