// The tiles and cubes are views of the round: what they show is what the
// round holds, frame by frame, and every part of the game shows an owner in
// the same look.
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/board/CubeLook.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/board/ScoreCanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/UpperPanel.h"
#include "game/ui/MovePanel.h"
#include "tests/game/Scenario.h"

namespace {

using game::BlockType;

class BoardViewTest : public Scenario {
 protected:
  static glm::vec2 OffsetOf(const engine::GameObject& cube) {
    return cube.GetComponent<engine::MeshRenderer>()->material().mainTextureOffset;
  }

  // Every tile against the round: an owned tile's cube shows its owner's look
  // and its weight; an empty tile has no cube.
  void ExpectTilesShowTheRound() {
    const game::LevelRound& round = Grid().Round();
    for (const game::Block* b : Grid().allBlockList) {
      SCOPED_TRACE("tile " + std::to_string(b->blockCoord.x) + "," + std::to_string(b->blockCoord.y));
      BlockType owner = round.OwnerOf(b->Index());
      const engine::GameObject* cube = b->Cube();
      if (owner == BlockType::Null) {
        EXPECT_EQ(cube, nullptr);
        continue;
      }
      ASSERT_NE(cube, nullptr);
      EXPECT_EQ(OffsetOf(*cube), game::CubeLook::Current(owner).TextureOffset());
      EXPECT_EQ(cube->GetComponent<game::BeveledCube>()->numberText->GetText(),
                std::to_string(round.WeightOf(b->Index())));
    }
  }
};

TEST_F(BoardViewTest, EveryFrameOfASpreadShowsTheRoundsOwnersAndWeights) {
  BootLevels({"moves 2\nvalues 2 1\ngrid\nR1 . . . . .\n. . . . . .\n. . . . . P3\n. . . . . .\n"});
  Drop(0, 2, 2);
  Drop(1, 4, 0);
  int frames = 0;
  while (!Grid().Resolved() && frames < 60 * 20) {
    harness->Step();
    ++frames;
    ExpectTilesShowTheRound();
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(Grid().Resolved());
  EXPECT_GT(frames, 60) << "the spread ran over several rings";
  EXPECT_EQ(Grid().Round().State().EmptyCount(), 0);
}

// The atlas column of a cube, the palette entry of a move icon and the colour
// of a score row name the same look for every owner, colour and skin.
TEST_F(BoardViewTest, CubesMoveIconsAndScoreRowsAgreeOnEveryLook) {
  struct Case {
    int colour;
    int skin;
  };
  const Case cases[] = {{0, 0}, {4, 2}, {7, 5}, {3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.colour) + ", skin " + std::to_string(c.skin));
    // Every owner on the board; the drop fills it, so it resolves at once.
    BootLevels({"moves 1\nvalues 9\ngrid\nR1 P2 O1 V1 .\n"}, Stored({{"colorIndex", c.colour}}));
    game::LevelManager::instance->ListenShopSkin(c.skin);
    auto palette = game::LevelManager::instance->levelAsset->beveledBoxMats;
    auto expected = [&](BlockType owner) { return game::CubeLook::For(owner, c.colour, c.skin, palette); };

    for (BlockType owner :
         {BlockType::RedEnemy, BlockType::PinkEnemy, BlockType::OrangeEnemy, BlockType::PurpleEnemy}) {
      const game::Block& tile = Tile(static_cast<int>(owner) - 1, 0);
      EXPECT_EQ(OffsetOf(*tile.Cube()), expected(owner).TextureOffset()) << "recoloured by the skin change";
    }
    EXPECT_EQ(OffsetOf(*TrayCube(0)), expected(BlockType::Player).TextureOffset());
    auto* moves = game::UpperPanel::instance->GetComponent<game::MovePanel>();
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->icons[0]->color, expected(BlockType::Player).colour);

    Drop(0, 4, 0);
    EXPECT_EQ(OffsetOf(*Tile(4, 0).Cube()), expected(BlockType::Player).TextureOffset());
    ASSERT_TRUE(PlayOut());
    for (const game::ScoreBoardLine& row : game::ScoreBoardPanel::instance->posList) {
      if (!row.row->ActiveSelf()) continue;
      std::string name = row.playerNameText->GetText();
      auto info = std::find_if(game::kOwners.begin(), game::kOwners.end(),
                               [&](const game::OwnerInfo& o) { return o.display == name; });
      ASSERT_NE(info, game::kOwners.end()) << name;
      game::CubeLook look = expected(info->type);
      EXPECT_EQ(row.colorImage->color, look.colour) << name;
      EXPECT_EQ(row.scoreText->color, look.colour) << name;
      // The palette entry is the one of the cube's own atlas column.
      EXPECT_EQ(look.colour, palette[static_cast<size_t>(((look.column % 8) + 8) % 8)]);
    }
  }
}

TEST_F(BoardViewTest, ColourBlindPlayShowsEachOwnersSymbolOnCubesCountersAndRows) {
  BootLevels({"moves 1\nvalues 9\ngrid\nR1 P2 O1 V1 .\n"}, Stored({{"colorBlind", 1}}));
  const auto& symbols = game::LevelManager::instance->levelAsset->ownerSymbols;
  for (size_t a = 0; a < symbols.size(); ++a) {
    ASSERT_NE(symbols[a], nullptr);
    for (size_t b = a + 1; b < symbols.size(); ++b) EXPECT_NE(symbols[a], symbols[b]) << "a shape per owner";
  }
  auto symbolOf = [](const engine::GameObject& cube) { return cube.GetComponent<game::BeveledCube>()->symbol; };
  for (int x = 0; x < 4; ++x) {
    const engine::Image* s = symbolOf(*Tile(x, 0).Cube());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Owner().ActiveInHierarchy());
    EXPECT_EQ(s->sprite, symbols[static_cast<size_t>(x + 1)]);
  }
  ASSERT_NE(symbolOf(*TrayCube(0)), nullptr);
  EXPECT_EQ(symbolOf(*TrayCube(0))->sprite, symbols[0]);

  Drop(0, 4, 0);
  ASSERT_TRUE(PlayOut());
  for (const game::ScoreBoardLine& row : game::ScoreBoardPanel::instance->posList) {
    if (!row.row->ActiveSelf()) continue;
    EXPECT_TRUE(row.symbol->Owner().ActiveSelf()) << row.playerNameText->GetText();
  }
  int counters = 0;
  harness->GetRuntime().GetWorld().ForEachBehaviour<game::ScoreCanvasController>([&](game::ScoreCanvasController& c) {
    ++counters;
    EXPECT_TRUE(c.symbol->Owner().ActiveSelf());
  });
  EXPECT_EQ(counters, 5);

  // Switched off, every cube drops its symbol at once (none is kept hidden:
  // a flood makes thousands of cubes).
  game::LevelManager::instance->SetColorBlind(false);
  for (const game::Block* b : Grid().allBlockList) EXPECT_EQ(symbolOf(*b->Cube()), nullptr);
  EXPECT_EQ(game::GameManager::ColorBlind(), 0);
}

}  // namespace
