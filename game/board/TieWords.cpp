#include "game/board/TieWords.h"

#include <cctype>

#include "game/board/BlockGrid.h"

namespace game {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Where the winner's topmost cube sits against the loser's: the tie-break in
// what the player can see.
const char* Where(const TiedColour& winner, const TiedColour& loser) {
  return winner.firstTile.y == loser.firstTile.y ? "further right" : "lower";
}

const TiedColour* Find(const TieBreak& tie, BlockType owner) {
  for (const TiedColour& c : tie.others)
    if (c.owner == owner) return &c;
  return nullptr;
}

}  // namespace

std::optional<TieBreak> TieWords::Of(const BlockGrid& grid) {
  const auto& result = grid.Round().Result();
  if (!result) return std::nullopt;
  return TieBreak::Of(grid.Round().State(), *result);
}

std::string TieWords::BoardTitle(const TieBreak& tie) {
  const BlockType w = tie.winner.owner;
  return "TIE! " + Upper(DisplayName(w)) + (w == BlockType::Player ? " TAKE IT" : " TAKES IT");
}

std::string TieWords::Won(const TieBreak& tie) {
  const TiedColour& rival = tie.Runner();
  return "Tied at " + std::to_string(tie.total) + " with " + std::string(DisplayName(rival.owner)) +
         ".<br>Your topmost cube is " + Where(tie.winner, rival) + ": the tie is yours.";
}

std::string TieWords::Lost(const TieBreak& tie) {
  const TiedColour* you = Find(tie, BlockType::Player);
  const std::string where = you ? Where(tie.winner, *you) : "lower";
  return std::string(DisplayName(tie.winner.owner)) + " takes the tie at " + std::to_string(tie.total) +
         ":<br>her topmost cube is " + where + " than yours.";
}

}  // namespace game
