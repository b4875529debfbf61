#pragma once
// One play of a level: the owner and weight of every tile (the only copy, in
// the rule code's BoardState), the moves, the spread's pending captures and
// the result. It is called (a drop, a cube landing, a check for the end) and
// never calls out: whatever changes is published through its events, which
// the board's views, the panels, the sounds and the reports listen to.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/rules/BoardState.h"
#include "game/rules/Resolution.h"

namespace game {

class LevelRound {
 public:
  enum class Phase { Placing, Spreading, Resolved };

  // One spread step: `target` took `owner` and `weight` from `source`.
  struct Capture {
    int source = -1;
    int target = -1;
    BlockType owner = BlockType::Null;
    int weight = 0;
  };

  // Moves left, and the moves the level started with (raised together by the
  // extra-move upgrade); their difference is the number of moves made.
  int movementCount = 1;
  int movementCountUsed = 1;

  // A drop: its tile and weight, and how many moves came before it.
  struct Placement {
    int tile = -1;
    int weight = 0;
    int moveIndex = 0;
  };

  // A drop took its tile.
  engine::Event<const Placement&> OnPlaced;
  // The last drop was taken back: `tile` is empty again and move `moveIndex` is free.
  engine::Event<int, int, int> OnTakenBack;
  // The drop's bounce is over and moves are left: the next move is awaited.
  engine::Event<> OnAwaitingMove;
  // The last move has settled: every owned tile starts spreading.
  engine::Event<> OnSpreadStarted;
  engine::Event<const Capture&> OnCaptured;
  // The board is complete (or nothing more can change): the result is final.
  engine::Event<const Resolution&> OnResolved;

  // Starts over on these tiles, authored order; false (and an empty board)
  // when the tiles cannot be played, with the reason in `error`.
  bool Reset(std::span<const TileSetup> tiles, std::string& error);

  const BoardState& State() const { return state_; }
  Phase CurrentPhase() const { return phase_; }
  BlockType OwnerOf(int tile) const { return Valid(tile) ? state_.Owner(tile) : BlockType::Null; }
  int WeightOf(int tile) const { return Valid(tile) && !state_.IsEmpty(tile) ? state_.Weight(tile) : 0; }
  int TileAt(GridCoord coord) const { return state_.IndexOf(coord); }

  // The spread's sources: tiles that started owned, then the drops in order.
  std::span<const std::int32_t> Sources() const { return state_.Sources(); }
  bool IsPending(int tile) const { return Valid(tile) && pending_[static_cast<size_t>(tile)]; }
  int PendingCount() const { return pendingCount_; }
  const std::optional<Resolution>& Result() const { return result_; }

  // A drop: refused (false, nothing changes) outside the placing phase, with
  // no move left or on a tile that is not empty.
  bool Place(int tile, int weight);
  // Whether the last drop can be taken back: one was made, it has settled
  // and the next move is awaited (so the spread has not started).
  bool CanTakeBack() const { return phase_ == Phase::Placing && settling_ == 0 && !placements_.empty(); }
  // Takes back the last drop: its tile is empty, the move is given back. False
  // (nothing changes) when CanTakeBack is not.
  bool TakeBack();
  std::span<const Placement> Placements() const { return placements_; }
  // After a drop's bounce: with moves left and an empty tile to take, waits
  // for the next move; otherwise starts the spread.
  void AfterPlacement();
  // Starts the spread once, however often it is asked.
  void StartSpread();
  // One step from `source` into `target`; ignored unless `target` is pending.
  void Step(int source, int target);
  // The cube that took `target` has landed: it spreads on in its turn.
  void Land(int target);
  // Resolves when the board is complete, or when the spread has stopped with
  // nothing in the air (a board that can never fill resolves as it stands).
  void CheckResolved();

 private:
  bool Valid(int tile) const { return tile >= 0 && tile < state_.TileCount(); }
  void SpreadFrom(int tile);

  BoardState state_;
  Phase phase_ = Phase::Placing;
  std::vector<bool> pending_;  // by tile: announced for capture
  int pendingCount_ = 0;
  int inFlight_ = 0;  // captured cubes not yet landed
  bool spreadStarted_ = false;
  std::optional<Resolution> result_;
  std::vector<Placement> placements_;
  int settling_ = 0;  // drops whose bounce is not over yet
};

}  // namespace game
