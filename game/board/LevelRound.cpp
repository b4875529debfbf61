#include "game/board/LevelRound.h"

#include <stdexcept>

namespace game {

bool LevelRound::Reset(std::span<const TileSetup> tiles, std::string& error) {
  phase_ = Phase::Placing;
  spreadStarted_ = false;
  inFlight_ = 0;
  pendingCount_ = 0;
  result_.reset();
  placements_.clear();
  settling_ = 0;
  try {
    state_ = BoardState(tiles);
  } catch (const std::exception& e) {
    error = e.what();
    state_ = BoardState();
  }
  pending_.assign(static_cast<size_t>(state_.TileCount()), false);
  return error.empty();
}

bool LevelRound::Place(int tile, int weight) {
  if (phase_ != Phase::Placing || movementCount < 1 || !Valid(tile) || !state_.IsEmpty(tile)) return false;
  if (!state_.PlaceTile(tile, weight)) return false;
  int moveIndex = movementCountUsed - movementCount;
  movementCount -= 1;
  // A copy: a listener may take the drop back.
  const Placement placed{tile, weight, moveIndex};
  placements_.push_back(placed);
  ++settling_;
  OnPlaced.Raise(placed);
  return true;
}

bool LevelRound::TakeBack() {
  if (!CanTakeBack()) return false;
  const Placement last = placements_.back();
  if (state_.TakeBackPlacement() != last.tile) return false;
  placements_.pop_back();
  movementCount += 1;
  OnTakenBack.Raise(last.tile, last.weight, movementCountUsed - movementCount);
  return true;
}

void LevelRound::AfterPlacement() {
  if (settling_ > 0) --settling_;
  if (phase_ != Phase::Placing) return;
  // An extra move bought on a board the drops have filled could never be
  // used, so the spread starts as if it had been.
  if (movementCount != 0 && state_.EmptyCount() > 0) {
    OnAwaitingMove.Raise();
    return;
  }
  StartSpread();
}

void LevelRound::StartSpread() {
  // Two drops less than the settling time apart both find no moves left.
  if (spreadStarted_) return;
  spreadStarted_ = true;
  phase_ = Phase::Spreading;
  OnSpreadStarted.Raise();
  // A copy: captures in the loop add no sources.
  std::vector<std::int32_t> sources(state_.Sources().begin(), state_.Sources().end());
  for (std::int32_t s : sources) SpreadFrom(s);
  // Nothing in the air means nothing more can change.
  if (inFlight_ == 0) CheckResolved();
}

void LevelRound::SpreadFrom(int tile) {
  for (GridCoord n : state_.EmptyNeighbours(state_.Coord(tile))) {
    int target = state_.IndexOf(n);
    if (!pending_[static_cast<size_t>(target)]) {
      pending_[static_cast<size_t>(target)] = true;
      ++pendingCount_;
    }
    Step(tile, target);
  }
}

void LevelRound::Step(int source, int target) {
  if (!IsPending(target) || !Valid(source)) return;
  pending_[static_cast<size_t>(target)] = false;
  --pendingCount_;
  if (!state_.Capture(source, target)) return;
  ++inFlight_;
  OnCaptured.Raise({source, target, state_.Owner(target), state_.Weight(target)});
  CheckResolved();
}

void LevelRound::Land(int target) {
  if (!Valid(target) || inFlight_ == 0) return;
  SpreadFrom(target);
  --inFlight_;
  if (inFlight_ == 0) CheckResolved();
}

void LevelRound::CheckResolved() {
  if (phase_ == Phase::Resolved) return;
  bool stuck = spreadStarted_ && inFlight_ == 0;
  if (!stuck && (state_.EmptyCount() > 0 || pendingCount_ > 0)) return;
  phase_ = Phase::Resolved;
  result_ = Resolution::Of(state_);
  OnResolved.Raise(*result_);
}

}  // namespace game
