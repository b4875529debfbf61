// The cube and coin display helpers.
#include <gtest/gtest.h>

#include "game/board/Extention.h"
#include "game/board/ScoreBoardLine.h"

namespace {

// Runs two display helpers over tables of inputs and expected texts, without booting a scene.
TEST(Extention, ShortensCoinAmountsByThousands) {
  // The unit is chosen before rounding, so 999999 becomes 1000.00K rather than 1.00M. Negative
  // amounts are never shortened, and the largest 32-bit int still fits the table as 2.15B.
  const std::pair<int, const char*> cases[] = {
      {0, "0"},           {999, "999"},        {1000, "1.00K"},           {1500, "1.50K"},
      {999999, "1000.00K"}, {1000000, "1.00M"}, {2500000, "2.50M"},       {1234567890, "1.23B"},
      {-5, "-5"},         {-1500, "-1500"},    {2147483647, "2.15B"},
  };
  for (const auto& [price, text] : cases) EXPECT_EQ(game::Extention::ChangeFormatOfNumber(price), text) << price;
}

TEST(Extention, NamesEveryOwnerAndParisForTheRest) {
  using game::BlockType;
  // Null and a value outside the listed owners, here 9, both fall back to the same name.
  const std::pair<BlockType, const char*> cases[] = {
      {BlockType::Player, "YOU"},        {BlockType::RedEnemy, "Tina"},       {BlockType::PinkEnemy, "Agnes"},
      {BlockType::OrangeEnemy, "Nancy"}, {BlockType::PurpleEnemy, "Rebecca"}, {BlockType::Null, "Paris"},
      {static_cast<BlockType>(9), "Paris"},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(game::Extention::ArrangePlayerName(nullptr, type), name);
}

}  // namespace
