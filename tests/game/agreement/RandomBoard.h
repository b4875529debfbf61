#pragma once
// A random level file and a placement of its tray, made from a seed so that a
// board that fails can be rebuilt exactly and replayed. A plain value.
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/GridCoord.h"

namespace game::agreement {

class RandomBoard {
 public:
  enum class Shape {
    Open,    // holes anywhere; the spread usually fills the board
    Walled,  // a wall of holes keeps every owner and drop off one side: the board gets stuck
    Filled,  // as many empty tiles as moves: the drops fill the board
  };

  static constexpr int kMaxColumns = 7;
  static constexpr int kMaxRows = 9;

  static RandomBoard Make(std::uint32_t seed);

  std::uint32_t seed = 0;
  Shape shape = Shape::Open;
  std::string text;               // the level file
  std::vector<GridCoord> drops;   // tile of tray slot 0, 1, ...
  std::string Placement() const;  // "X,Y;X,Y", as the headless play command takes it
};

}  // namespace game::agreement
