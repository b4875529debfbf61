#pragma once
// A tied top total told in the player's words: that it was a tie, who takes
// it, and why (the tie goes to the colour whose topmost cube is lower on the
// board, or further right on the same row), for the score board and the
// result cards.
#include <optional>
#include <string>

#include "game/rules/TieBreak.h"

namespace game {

class BlockGrid;

class TieWords {
 public:
  // The finished board's tie, if its top total is shared.
  static std::optional<TieBreak> Of(const BlockGrid& grid);

  // "TIE! YOU TAKE IT" / "TIE! TINA TAKES IT"
  static std::string BoardTitle(const TieBreak& tie);
  // For a tie the player won: "Tied at 27 with Tina.<br>Your topmost cube is lower: the tie is yours."
  static std::string Won(const TieBreak& tie);
  // For a tie the player lost: "Tina takes the tie at 18:<br>her topmost cube is lower than yours."
  static std::string Lost(const TieBreak& tie);
};

}  // namespace game
