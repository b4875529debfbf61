// The board a level template builds: the tray's cubes, the cube looks, the
// move icons and the free upgrade keys.
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UpperPanel.h"
#include "game/shop/FileHandler.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/VictoryPanel.h"
#include "tests/game/Scenario.h"

namespace {

using game::BlockType;

// Each test boots a small level from text, reads the built scene back through the tray, tile and
// grid accessors that come from Scenario, and compares it with fixed expectations. A level text
// gives the number of moves, the tray values and the grid, whose last line is row y = 0, so the
// tiles of a one-line grid are (x, 0). Tests that press a key step the harness before checking, so
// the game has run a frame with that key.
class BlockGridSetupTest : public Scenario {
 protected:
  static glm::vec2 OffsetOf(engine::GameObject& cube) {
    return cube.GetComponent<engine::MeshRenderer>()->material().mainTextureOffset;
  }
  engine::Transform& MoveIcons() { return game::UpperPanel::instance->movementPanel->GetTransform(); }

  // Checks a tray cube's weight everywhere it shows.
  void ExpectTrayCube(int slot, int w) {
    SCOPED_TRACE("slot " + std::to_string(slot) + ", weight " + std::to_string(w));
    engine::GameObject* cube = TrayCube(slot);
    // A failed assertion leaves only this helper, so the dereferences below stay guarded while the
    // calling test goes on to its next slot.
    ASSERT_NE(cube, nullptr);
    auto* box = cube->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The centre is half the height, so the box grows upwards from y = 0: weight 10 gives a height
    // of 1.2 and a centre of 0.6.
    EXPECT_NEAR(box->center.y, 0.15f + 0.05f * (w - 1), 1e-5f);
    EXPECT_NEAR(box->size.y, 0.3f + 0.1f * (w - 1), 1e-5f);
    EXPECT_EQ(box->size.x, 1.0f);
    EXPECT_EQ(box->size.z, 1.0f);
    EXPECT_EQ(DragOf(*cube).weight, w);
    EXPECT_TRUE(DragOf(*cube).isInteractable);
    EXPECT_EQ(cube->GetComponent<game::BeveledCube>()->numberText->GetText(), std::to_string(w));
    EXPECT_FLOAT_EQ(cube->GetComponent<engine::MeshRenderer>()->GetBlendShapeWeight(0), 12.0f * w);
    // The number's holder is found by position, so it has to stay the cube's first child. Its
    // height follows the weight: 0.201 + 0.096 * 3 = 0.489 for weight 3.
    auto* holder = cube->GetTransform().GetChild(0).Owner().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(holder->AnchoredPosition3D().y, 0.201f + 0.096f * w, 1e-5f);
  }
};

TEST_F(BlockGridSetupTest, TrayCubesCarryTheirWeight) {
  BootLevels({"moves 3\nvalues 1 3 10\ngrid\nR1 . . .\n"});
  ExpectTrayCube(0, 1);
  ExpectTrayCube(1, 3);
  ExpectTrayCube(2, 10);
  // Weight 3: the box is centred 0.25 up and 0.5 high.
  auto* box = TrayCube(1)->GetComponent<engine::BoxCollider>();
  EXPECT_NEAR(box->center.y, 0.25f, 1e-6f);
  EXPECT_NEAR(box->size.y, 0.5f, 1e-6f);
  EXPECT_EQ(TrayCube(1)->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(Grid().startingBlockAreaObjList, (std::vector<engine::GameObject*>{&Slot(0), &Slot(1), &Slot(2)}));
  // Only the group for three moves is shown.
  const auto& groups = Grid().startingDragArea->startingMovementArea;
  EXPECT_FALSE(groups[0]->ActiveSelf());
  EXPECT_FALSE(groups[1]->ActiveSelf());
  EXPECT_TRUE(groups[2]->ActiveSelf());
}

TEST_F(BlockGridSetupTest, CubeLooksFollowTheStoredColourAndSkin) {
  struct Case {
    int colorIndex, skin;
    glm::vec2 player;
    float red, pink, orange, purple;  // u of each opponent, always in row 0
  };
  // Columns and rows are 0.125 apart. Colour 4 with skin 2 puts the player at (4 * 0.125, 2 *
  // 0.125) = (0.5, 0.25). The opponents take the next four columns, and purple's u reaches 8 *
  // 0.125 = 1.0 without wrapping to 0.
  const Case cases[] = {
      {4, 2, {0.5f, 0.25f}, 0.625f, 0.75f, 0.875f, 1.0f},
      {0, 0, {0.0f, 0.0f}, 0.125f, 0.25f, 0.375f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.colorIndex) + ", skin " + std::to_string(c.skin));
    BootLevels({"moves 1\nvalues 2\ngrid\nR1 P1 O1 V1 .\n"}, Stored({{"colorIndex", c.colorIndex}, {"firstStart", 1}}),
               [&] {
                 std::vector<game::InventorySkinSlot> skins;
                 // The last flag is set for one entry only, the skin under test; the themes below
                 // do the same with entry 3.
                 for (int i = 0; i < game::ShopPanel::kSkinCount; ++i)
                   skins.push_back({i, game::ShopPanel::kSkinCosts[i], i == 0 || i == c.skin, true, i == c.skin});
                 ASSERT_TRUE(game::FileHandler::SaveToJSON(skins, "inventorySkin4.json"));
                 std::vector<game::InventoryThemeSlot> themes;
                 for (int i = 0; i < game::ShopPanel::kThemeCount; ++i) themes.push_back({i, true, true, i == 3});
                 ASSERT_TRUE(game::FileHandler::SaveToJSON(themes, "inventory4.json"));
               });
    // Multiples of 0.125 are exact in floating point, so the offsets are compared without a
    // tolerance.
    EXPECT_EQ(OffsetOf(*TrayCube(0)), c.player);
    auto opponent = [&](int x) { return OffsetOf(*Tile(x, 0).Cube()); };
    EXPECT_EQ(opponent(0), glm::vec2(c.red, 0));
    EXPECT_EQ(opponent(1), glm::vec2(c.pink, 0));
    EXPECT_EQ(opponent(2), glm::vec2(c.orange, 0));
    EXPECT_EQ(opponent(3), glm::vec2(c.purple, 0));
    // The stored theme is on the board from the first frame.
    auto asset = game::LevelAssetCreate::Load();
    // Stops the test before entry 3 is read from a list that is too short.
    ASSERT_GT(asset->themeTexture.size(), 3u);
    EXPECT_EQ(asset->themeMat->mainTexture, asset->themeTexture[3]);

    // A dropped cube keeps the player's look on its tile.
    Drop(0, 4, 0);
    EXPECT_EQ(OffsetOf(*Tile(4, 0).Cube()), c.player);
  }
}

TEST_F(BlockGridSetupTest, MoveIconsShowOnePerMoveInThePlayersColour) {
  for (int moves = 1; moves <= 3; ++moves) {
    SCOPED_TRACE(moves);
    // The three tray values stay the same in each round, so only the number of moves can change
    // which icons show.
    BootLevels({"moves " + std::to_string(moves) + "\nvalues 1 1 1\ngrid\nR1 . . .\n"}, Stored({{"colorIndex", 5}}));
    const glm::vec4 colour = Grid().Asset()->beveledBoxMats.at(5);
    ASSERT_EQ(MoveIcons().ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& icon = MoveIcons().GetChild(i).Owner();
      // All three icons exist whatever the level allows, and the surplus ones are inactive: with
      // two moves, icons 0 and 1 show and icon 2 does not.
      EXPECT_EQ(icon.ActiveSelf(), i < moves) << "icon " << i;
      if (i < moves) {
        EXPECT_EQ(icon.GetComponent<engine::Image>()->color, colour) << "icon " << i;
      }
    }
  }
}

TEST_F(BlockGridSetupTest, NeighboursAreTheEmptyTilesAroundInFixedOrder) {
  // y = 2: . . R1     y = 1: . _ .     y = 0: V2 . .
  BootLevels({"moves 1\nvalues 1\ngrid\n. . R1\n. _ .\nV2 . .\n"});
  using C = game::GridCoord;
  // The vectors are compared element by element, so order counts: up, right, down, left. For (2,
  // 1), up is owned by red, right is off the board and left is the hole, which leaves only (2, 0).
  const std::pair<C, std::vector<C>> cases[] = {
      {{0, 0}, {{0, 1}, {1, 0}}},                  // a corner: up, then right
      {{2, 2}, {{2, 1}, {1, 2}}},                  // down, then left
      {{1, 2}, {{0, 2}}},                          // the owned tile and the hole are skipped
      {{2, 1}, {{2, 0}}},                          // nothing right of the board
      {{1, 1}, {{1, 2}, {2, 1}, {1, 0}, {0, 1}}},  // a hole: every empty tile around it
      {{5, 5}, {}},                                // far off the board
  };
  for (const auto& [coord, expected] : cases) {
    EXPECT_EQ(Grid().GetNeighbours(coord), expected) << coord.x << "," << coord.y;
  }
}

TEST_F(BlockGridSetupTest, OwnedTilesShowTheirWeightInFull) {
  BootLevels({"moves 1\nvalues 1\ngrid\nR1234 .\n"});
  EXPECT_EQ(Tile(0, 0).Cube()->GetComponent<game::BeveledCube>()->numberText->GetText(), "1234");
  EXPECT_EQ(std::vector<int>(Grid().Round().Sources().begin(), Grid().Round().Sources().end()),
            std::vector<int>{Tile(0, 0).Index()});
}

TEST_F(BlockGridSetupTest, BoardWithoutOwnedTilesMakesNoCubes) {
  BootLevels({"moves 1\nvalues 1\ngrid\n. .\n. .\n"});
  EXPECT_TRUE(Grid().Round().Sources().empty());
  EXPECT_TRUE(Grid().enemyBeveledCubeList.empty());
  // Empty tiles still have their blocks in the list, but none of those blocks may hold a cube.
  for (const game::Block* b : Grid().allBlockList) EXPECT_EQ(b->Cube(), nullptr);
}

TEST_F(BlockGridSetupTest, JMakesEveryTrayCubeHeavier) {
  BootLevels({"moves 2\nvalues 1 2 7\ngrid\nR1 . . . .\n"});
  for (int presses = 1; presses <= 2; ++presses) {
    harness->PressKey(engine::Key::J);
    harness->Step();
    // Presses add up within one boot, so the second gives {3, 4, 9}. The third value rises too,
    // although with two moves only slots 0 and 1 are checked for cubes.
    EXPECT_EQ(Grid().startingBlockValue, (std::vector<int>{1 + presses, 2 + presses, 7 + presses}));
    ExpectTrayCube(0, 1 + presses);
    ExpectTrayCube(1, 2 + presses);
  }
  // The dropped cube takes its tile with the raised weight.
  Drop(1, 4, 0);
  // The slot started at 2 and was raised twice, hence 4.
  EXPECT_EQ(Tile(4, 0).Weight(), 4);
}

TEST_F(BlockGridSetupTest, TheTestersKeysDoNothingWithoutDebugKeys) {
  BootLevels({"moves 1\nvalues 1 2 3\ngrid\nR1 . . . .\n"});
  // The flag is cleared after the boot, so the test relies on Load returning the same asset the
  // running game consults.
  game::LevelAssetCreate::Load()->debugKeys = false;
  for (engine::Key key : {engine::Key::J, engine::Key::K, engine::Key::V}) {
    harness->PressKey(key);
    harness->Step();
  }
  // The wait gives a delayed effect time to appear before the checks: the values for J, the move
  // count for K and the victory panel for V.
  harness->StepSeconds(1.5f);
  EXPECT_EQ(Grid().startingBlockValue, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Grid().Round().movementCount, 1);
  EXPECT_FALSE(game::VictoryPanel::instance->content->ActiveSelf());
}

TEST_F(BlockGridSetupTest, KAddsACubeUpToThree) {
  BootLevels({"moves 1\nvalues 4 5 6\ngrid\nR1 . . . .\n"});
  // The level starts with one move, so two presses reach the limit and the third must change
  // nothing.
  for (int expected : {2, 3, 3}) {
    harness->PressKey(engine::Key::K);
    harness->Step();
    EXPECT_EQ(Grid().Round().movementCount, expected);
    EXPECT_EQ(Grid().Round().movementCountUsed, expected);
    EXPECT_EQ(static_cast<int>(Grid().startingBlockAreaObjList.size()), expected);
    // An added cube takes the next tray value: slot 1 gets 5 and slot 2 gets 6, while slot 0 keeps
    // 4.
    for (int i = 0; i < expected; ++i) ExpectTrayCube(i, 4 + i);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MoveIcons().GetChild(i).Owner().ActiveSelf(), i < expected);
  }
}

}  // namespace

namespace {

// The board asks the tray to fill a group through the function the tray
// handed in; with the tray gone the answer is no, and no move is added.
TEST_F(BlockGridSetupTest, KAddsNoMoveOnceTheTrayIsGone) {
  BootLevels({"moves 1\nvalues 4 5 6\ngrid\nR1 . . . .\n"});
  ASSERT_TRUE(Grid().fillTray);
  ASSERT_NE(Grid().startingDragArea, nullptr);
  engine::Destroy(Grid().startingDragArea->Owner());
  harness->Step();
  harness->PressKey(engine::Key::K);
  harness->Step();
  EXPECT_EQ(Grid().Round().movementCount, 1);
  EXPECT_EQ(Grid().Round().movementCountUsed, 1);
}

}  // namespace
