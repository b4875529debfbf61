#include "tests/game/agreement/RandomBoard.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>

namespace game::agreement {
namespace {

constexpr int kHeavyPercent = 15;  // weights of 10 and more, for multi-digit totals
constexpr int kHeavyWeightMax = 60;
constexpr int kLightWeightMax = 9;
constexpr int kTwoTilesPercent = 30;  // an opponent with a second start tile
constexpr int kPlayerStartPercent = 20;
constexpr std::array<int, 3> kHolePercents{0, 10, 25};
constexpr int kTiedPercent = 50;  // of the boards the drops fill
constexpr int kShapeCycle = 8;    // seed % 8: 0 filled, 1 walled, the rest open

// mt19937 is specified to the bit, so a seed makes the same board everywhere;
// the distributions of <random> are not, hence the plain modulo.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : rng_(seed) {}
  int Pick(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[static_cast<std::size_t>(Pick(0, static_cast<int>(i) - 1))]);
  }
  int Weight() { return Chance(kHeavyPercent) ? Pick(kLightWeightMax + 1, kHeavyWeightMax) : Pick(1, kLightWeightMax); }

 private:
  std::mt19937 rng_;
};

struct Cell {
  bool tile = true;
  char owner = 0;  // level-file letter; 0 for an empty tile
  int weight = 0;
};

// A board the drops fill is scored as authored, so its totals can be set:
// bring the player level with one opponent, to reach the tie-breaks.
void TiePlayerWithAnOpponent(Dice& dice, std::vector<Cell>& cells, std::vector<int>& values, int moves) {
  std::map<char, int> totals;
  for (int i = 0; i < moves; ++i) totals['Y'] += values[static_cast<std::size_t>(i)];
  std::vector<Cell*> opponentTiles;
  for (Cell& c : cells)
    if (c.owner != 0) {
      totals[c.owner] += c.weight;
      if (c.owner != 'Y') opponentTiles.push_back(&c);
    }
  Cell& raised = *opponentTiles[static_cast<std::size_t>(dice.Pick(0, static_cast<int>(opponentTiles.size()) - 1))];
  const int gap = totals['Y'] - totals[raised.owner];
  if (gap >= 0)
    raised.weight += gap;
  else
    values[0] -= gap;  // the first cube makes up the rest
}

bool TryBuild(Dice& dice, RandomBoard& board) {
  using Shape = RandomBoard::Shape;
  const int moves = dice.Pick(1, 3);
  std::vector<int> values(static_cast<std::size_t>(dice.Pick(moves, 3)));
  for (int& v : values) v = dice.Weight();

  std::vector<char> opponents{'R', 'P', 'O', 'V'};
  dice.Shuffle(opponents);
  opponents.resize(static_cast<std::size_t>(dice.Pick(1, 4)));
  std::vector<char> owned;  // one letter per start tile
  for (char o : opponents) {
    owned.push_back(o);
    if (dice.Chance(kTwoTilesPercent)) owned.push_back(o);
  }
  if (dice.Chance(kPlayerStartPercent)) owned.insert(owned.end(), static_cast<std::size_t>(dice.Pick(1, 2)), 'Y');

  const bool walled = board.shape == Shape::Walled;
  const int cols = dice.Pick(walled ? 3 : 1, RandomBoard::kMaxColumns);
  const int rows = dice.Pick(1, RandomBoard::kMaxRows);
  const int holePercent = kHolePercents[static_cast<std::size_t>(dice.Pick(0, kHolePercents.size() - 1))];
  const int wall = walled ? dice.Pick(1, cols - 2) : cols;  // columns at and past it are out of reach

  std::vector<Cell> cells(static_cast<std::size_t>(cols * rows));  // index y * cols + x
  auto at = [&](int x, int y) -> Cell& { return cells[static_cast<std::size_t>(y * cols + x)]; };
  std::vector<GridCoord> reachable;
  int sealedTiles = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      Cell& c = at(x, y);
      c.tile = x != wall && !dice.Chance(holePercent);
      if (!c.tile) continue;
      if (x < wall)
        reachable.push_back({x, y});
      else
        ++sealedTiles;
    }
  if (walled && sealedTiles == 0) return false;
  if (reachable.size() < owned.size() + static_cast<std::size_t>(moves)) return false;

  dice.Shuffle(reachable);
  std::size_t next = 0;
  for (char o : owned) {
    Cell& c = at(reachable[next].x, reachable[next].y);
    c.owner = o;
    c.weight = dice.Weight();
    ++next;
  }
  board.drops.assign(reachable.begin() + static_cast<std::ptrdiff_t>(next),
                     reachable.begin() + static_cast<std::ptrdiff_t>(next) + moves);
  next += static_cast<std::size_t>(moves);
  if (board.shape == Shape::Filled)
    for (; next < reachable.size(); ++next) {
      Cell& c = at(reachable[next].x, reachable[next].y);
      c.owner = owned[static_cast<std::size_t>(dice.Pick(0, static_cast<int>(owned.size()) - 1))];
      c.weight = dice.Weight();
    }
  if (board.shape == Shape::Filled && dice.Chance(kTiedPercent)) TiePlayerWithAnOpponent(dice, cells, values, moves);

  std::string& t = board.text;
  t = "# random board, seed " + std::to_string(board.seed) + "\n";
  t += "name Random " + std::to_string(board.seed) + "\n";
  t += "moves " + std::to_string(moves) + "\nvalues";
  for (int v : values) {
    t += ' ';
    t += std::to_string(v);
  }
  t += "\ngrid\n";
  for (int y = rows - 1; y >= 0; --y) {
    for (int x = 0; x < cols; ++x) {
      const Cell& c = at(x, y);
      if (x > 0) t += ' ';
      if (!c.tile) {
        t += '_';
      } else if (c.owner == 0) {
        t += '.';
      } else {
        t += c.owner;
        t += std::to_string(c.weight);
      }
    }
    t += "\n";
  }
  return true;
}

}  // namespace

RandomBoard RandomBoard::Make(std::uint32_t seed) {
  RandomBoard board;
  board.seed = seed;
  board.shape = seed % kShapeCycle == 0 ? Shape::Filled : seed % kShapeCycle == 1 ? Shape::Walled : Shape::Open;
  Dice dice(seed);
  // Draw again until the board has room for its start tiles and the tray.
  while (!TryBuild(dice, board)) board.drops.clear();
  return board;
}

std::string RandomBoard::Placement() const {
  std::string out;
  for (const GridCoord& c : drops) {
    if (!out.empty()) out += ';';
    out += std::to_string(c.x);
    out += ',';
    out += std::to_string(c.y);
  }
  return out;
}

}  // namespace game::agreement
