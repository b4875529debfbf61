// The cube and coin display helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshFactory.h"
#include "game/board/CubeGeometry.h"
#include "game/board/Extention.h"
#include "game/board/ScoreBoardLine.h"

namespace {

// The cube the game hands the engine is 0.2 high and rises 0.008 a blend
// unit (12 units a weight point); its number's holder sits at 0.201 + 0.008 x
// the blend value, just over the top, and one face spans an atlas cell of 1/8.
TEST(Extention, NumberSitsJustOverTheCubesTopAtEveryWeight) {
  const engine::MeshData mesh = engine::MeshFactory::RoundedBox(game::CubeGeometry::Mesh());
  EXPECT_FLOAT_EQ(mesh.uvCellSize, 0.125f);
  for (int weight : {0, 1, 4, 10, 25}) {
    const float blend = 12.0f * weight;
    ASSERT_EQ(game::Extention::kHeightPerWeight * weight, blend);
    float top = 0.0f;
    for (size_t i = 0; i < mesh.positions.size(); ++i)
      top = std::max(top, mesh.positions[i].y + mesh.positionDeltas[i].y * blend);
    EXPECT_NEAR(top, 0.2f + 0.008f * blend, 1e-4f) << "weight " << weight;
    const float holder = game::Extention::HolderHeight(blend);
    EXPECT_NEAR(holder, 0.201f + 0.008f * blend, 1e-4f) << "weight " << weight;
    EXPECT_GT(holder, top) << "the number sinks into the cube at weight " << weight;
  }
}

TEST(Extention, ShortensCoinAmountsByThousands) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},           {999, "999"},          {1000, "1.00K"},
      {1500, "1.50K"},    {999999, "1000.00K"},  {1000000, "1.00M"},
      {2500000, "2.50M"}, {1234567890, "1.23B"}, {-5, "-5"},
      {-1500, "-1500"},   {2147483647, "2.15B"},
  };
  for (const auto& [price, text] : cases) EXPECT_EQ(game::Extention::ChangeFormatOfNumber(price), text) << price;
}

TEST(Extention, NamesEveryOwnerAndParisForTheRest) {
  using game::BlockType;
  const std::pair<BlockType, const char*> cases[] = {
      {BlockType::Player, "YOU"},           {BlockType::RedEnemy, "Tina"},       {BlockType::PinkEnemy, "Agnes"},
      {BlockType::OrangeEnemy, "Nancy"},    {BlockType::PurpleEnemy, "Rebecca"}, {BlockType::Null, "Paris"},
      {static_cast<BlockType>(9), "Paris"},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(game::Extention::ArrangePlayerName(nullptr, type), name);
}

}  // namespace
