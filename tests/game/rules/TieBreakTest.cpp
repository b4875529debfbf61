#include "game/rules/TieBreak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace game {
namespace {

// Rows top first, cells "R5"; grid y 0 is the bottom row, as in level files.
BoardState Finished(const std::string& grid) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(grid);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    rows.emplace_back();
    for (std::string cell; cells >> cell;) rows.back().push_back(cell);
  }
  std::vector<TileSetup> tiles;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      tiles.push_back({{static_cast<int>(c), static_cast<int>(rows.size() - 1 - r)},
                       *OwnerFromLetter(rows[r][c][0]),
                       std::stoi(rows[r][c].substr(1))});
  return BoardState(tiles);
}

// Finished boards, no empty tile: the totals are the weights as written.
TEST(TieBreak, NamesTheTiedColoursAndTheFirstTilesThatDecideIt) {
  struct Case {
    const char* what;
    const char* grid;
    bool tie;
    BlockType winner;
    std::vector<BlockType> others;
    bool sameRow;
  };
  const Case cases[] = {
      {"no tie", "R5 Y4", false, BlockType::Null, {}, false},
      {"player read last takes it", "R5 Y5", true, BlockType::Player, {BlockType::RedEnemy}, true},
      {"red read last takes it", "Y2 R5\nY3 P1", true, BlockType::RedEnemy, {BlockType::Player}, true},
      {"a row lower takes it", "Y5 P1\nR4 R1", true, BlockType::RedEnemy, {BlockType::Player}, false},
      {"three-way, the last of them",
       "Y3 R3\nP3 O1",
       true,
       BlockType::PinkEnemy,
       {BlockType::Player, BlockType::RedEnemy},
       false},
      {"rivals tied above the player", "R4 Y1\nP4 Y2", true, BlockType::PinkEnemy, {BlockType::RedEnemy}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoardState board = Finished(c.grid);
    const std::optional<TieBreak> tie = TieBreak::Of(board, Resolution::Of(board));
    ASSERT_EQ(tie.has_value(), c.tie);
    EXPECT_EQ(TieBreak::BoardOrder(Resolution::Of(board)).size(), Resolution::Of(board).Ranking().size());
    if (!tie) continue;
    EXPECT_EQ(tie->winner.owner, c.winner);
    EXPECT_EQ(tie->winner.owner, Resolution::Of(board).Winner()) << "the tie-break itself is the rule's";
    std::vector<BlockType> others;
    for (const TiedColour& o : tie->others) others.push_back(o.owner);
    EXPECT_EQ(others, c.others);
    EXPECT_EQ(tie->SameRow(), c.sameRow);
    EXPECT_EQ(TieBreak::BoardOrder(Resolution::Of(board)).front().owner, c.winner) << "the board heads with the winner";
    EXPECT_EQ(
        tie->Involves(BlockType::Player),
        c.winner == BlockType::Player || std::find(others.begin(), others.end(), BlockType::Player) != others.end());
  }
}

}  // namespace
}  // namespace game
