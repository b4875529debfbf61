#pragma once
// The board of one level: its tiles and their index by coordinate, the round
// being played on them, the tray's weights and the level's set-up. The round
// holds every owner and weight; the tiles and cubes only show them. What the
// board asks of the tray, the tutorial hand, the top bar and the upgrades it
// publishes as events (they live above the board and listen). One per level
// template; reach it through `instance`.
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "game/board/LevelRound.h"
#include "game/core/LevelAssetCreate.h"
#include "game/rules/BlockType.h"
#include "game/rules/BoardLayout.h"
#include "game/rules/GridCoord.h"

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

  // The neighbour order, kept under its old name; the rules own it.
  struct DirectionInner {
    static constexpr const auto& GetDirectionList() { return BoardLayout::kNeighbourOffsets; }
  };

  static inline engine::Ref<BlockGrid> instance;

  engine::Curve cashSendCurve;
  std::vector<Block*> allBlockList;  // authored order; tile i of the round
  std::unordered_map<GridCoord, Block*, GridCoordHash> blockTileDict;
  std::map<BlockType, int> weightControlDict;
  std::map<BlockType, Block*> maximumWeightBlock;
  std::vector<engine::ParticleSystem*> victoryConffetties;
  std::vector<engine::GameObject*> startingBlockAreaObjList;
  StartingDragArea* startingDragArea = nullptr;  // the tray; it listens to the tray events below
  std::vector<int> startingBlockValue{1, 2, 3};
  std::vector<BeveledCube*> enemyBeveledCubeList;
  std::vector<BeveledCube*> playerBeveledCubeList;

  // Fills slot group k (the group for k + 1 moves) with cubes of
  // startingBlockValue; false when there is no such group (or no tray).
  // Handed in by the tray before any Start.
  std::function<bool(int group)> fillTray;
  // The tray's cubes must show startingBlockValue again.
  engine::Event<> OnTrayWeights;
  // The move icons must show movementCount in the player's colour.
  engine::Event<> OnMoveIcons;
  // The upgrade buttons must be checked against the tray and the coins.
  engine::Event<> OnUpgradeCheck;
  // Show (true) or hide (false) the tutorial hand.
  engine::Event<bool> OnTutorialHand;
  // A dropped cube was taken back from the board: it goes back to its tray slot.
  engine::Event<engine::GameObject&> OnCubeTakenBack;
  // The counting is over and the player did not win.
  engine::Event<> OnLevelLost;
  // A result card has opened over the board: the board's own counters give way.
  engine::Event<> OnResultCard;

  void Awake() override;
  void Start() override;
  void Update() override;

  LevelRound& Round() { return round_; }
  const LevelRound& Round() const { return round_; }

  void UpperPanelColor();
  std::vector<GridCoord> GetNeighbours(GridCoord blockCoord) const;
  void TriggerInitialBeveledCubeColorChange();
  // Every cube on the board and in the tray shows its owner's symbol, or none.
  void ShowOwnerSymbols();
  void ShowTutorialHandNew(bool isActive);
  // Kept under its old name; the round decides whether the level is over.
  void ControlAllBlocks();
  void PlayConffetties();
  void IncreaseStartingBlockValue();
  void IncreaseCubeNumber();
  void CheckUpgradePanel();

  std::shared_ptr<LevelAssetCreate> Asset() const { return levelAsset; }
  Block* TileOf(int tile) const;
  std::vector<Block*> EmptyTiles() const;
  bool SpreadStarted() const { return round_.CurrentPhase() != LevelRound::Phase::Placing; }
  bool Resolved() const { return round_.CurrentPhase() == LevelRound::Phase::Resolved; }
  BlockType Winner() const { return round_.Result() ? round_.Result()->Winner() : BlockType::Null; }

  // Times (game seconds since the scene loaded) of the level's milestones, for
  // reports; negative until they happen.
  struct Milestones {
    double spreadStart = -1, resolved = -1, crown = -1, outcome = -1;
  };
  const Milestones& Times() const { return times_; }
  Milestones& MutableTimes() { return times_; }

 private:
  bool FillTray(int group);
  void OnSpreadStarted();
  void OnCaptured(const LevelRound::Capture& capture);
  void OnTakenBack(int tile);

  std::shared_ptr<LevelAssetCreate> levelAsset;
  LevelRound round_;
  Milestones times_;
};

}  // namespace game
