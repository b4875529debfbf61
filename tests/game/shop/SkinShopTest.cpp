#include <gtest/gtest.h>

#include "engine/scene/MeshRenderer.h"
#include "game/board/BeveledCube.h"
#include "game/content/GameSprites.h"
#include "game/core/GameManager.h"
#include "game/shop/ColorWheelPanel.h"
#include "game/shop/SlotPreview.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using game::SkinSlotPiece;

struct SkinShopTest : ShopFixture {
  // Sprites are compared by pointer, so a match means the same sprite object and not just a
  // similar picture.
  const engine::Sprite* Sprite(const char* name) { return game::GameSprites::Get(name); }
  const engine::Sprite* ButtonOf(int i) { return SkinPiece(i).selectButtonImage->sprite; }
  std::string CaptionOf(int i) { return SkinPiece(i).selectButtonText->GetText(); }
  // The atlas offset every player cube of the tray shows.
  glm::vec2 TrayOffset() {
    // The first cube of the tray stands for the rest.
    auto* cube = Grid().playerBeveledCubeList.at(0);
    return cube->Owner().GetComponent<engine::MeshRenderer>()->material().mainTextureOffset;
  }
  game::ColorWheelPanel& Wheel() { return *game::ColorWheelPanel::instance; }
};

TEST_F(SkinShopTest, BuyingASkinPutsItInUseAndRedrawsWhatTheRestOfTheCoinsBuy) {
  BootShop(1200);
  OpenSkins();
  struct Row {
    int piece;
    const char* sprite;
    const char* caption;
    bool pressable;
  };
  for (const Row& r : {Row{0, "button_green", "SELECTED", true}, Row{1, "button_gold", "<sprite=0>1000", true},
                       Row{2, "button_grey", "<sprite=0>1500", false}}) {
    SCOPED_TRACE(r.piece);
    EXPECT_EQ(ButtonOf(r.piece), Sprite(r.sprite));
    EXPECT_EQ(CaptionOf(r.piece), r.caption);
    EXPECT_EQ(SkinPiece(r.piece).isInteractable, r.pressable);
    EXPECT_EQ(SkinPiece(r.piece).activeIcon->ActiveSelf(), r.piece == 0);
  }
  // The previews are the cube atlas cells of the player's colour, one row per skin.
  EXPECT_EQ(SkinPiece(3).activePreview->Shown().texture, game::LevelAssetCreate::Load()->beveledBoxMat->mainTexture);
  EXPECT_NEAR(SkinPiece(3).activePreview->Shown().uv.y, 3 * 0.125f, 0.01f);

  Press("SkinSlotPiece1");
  EXPECT_EQ(game::GameManager::TotalCoin(), 200);
  EXPECT_EQ(CaptionOf(1), "SELECTED");
  EXPECT_EQ(CaptionOf(0), "SELECT");
  EXPECT_EQ(ButtonOf(0), Sprite("button_blue"));
  for (int i = 2; i < 8; ++i) EXPECT_EQ(ButtonOf(i), Sprite("button_grey")) << i;
  EXPECT_EQ(
      SkinFile().rfind(R"({"Items":[{"index":0,"cost":1000,"isOpened":true,"isInteractable":false,"isSelected":false},)"
                       R"({"index":1,"cost":1000,"isOpened":true,"isInteractable":false,"isSelected":true},)",
                       0),
      0u)
      << SkinFile();
  EXPECT_EQ(game::LevelManager::instance->offsetIndexY, 1);
  EXPECT_FLOAT_EQ(TrayOffset().y, 0.125f) << "the tray's cubes wear skin row 1";

  Press("SkinSlotPiece0");
  EXPECT_EQ(CaptionOf(0), "SELECTED");
  EXPECT_EQ(CaptionOf(1), "SELECT");
  EXPECT_EQ(game::GameManager::TotalCoin(), 200);
  EXPECT_EQ(game::LevelManager::instance->offsetIndexY, 0);
}

TEST_F(SkinShopTest, AffordabilityFollowsTheBalanceAndIsCheckedAgainAtThePress) {
  BootShop(1000);
  OpenSkins();
  EXPECT_EQ(ButtonOf(1), Sprite("button_gold")) << "exactly the price is enough";
  // A change the grid hears of redraws it at once.
  game::LevelManager::instance->SetTotalCoin(999);
  EXPECT_EQ(ButtonOf(1), Sprite("button_grey"));
  game::LevelManager::instance->SetTotalCoin(1000);
  // One it does not hear of is caught at the press: nothing is bought on credit.
  game::GameManager::SetTotalCoin(300);
  // The file's text is kept so that a refused press can be shown to have written no change to it.
  std::string before = SkinFile();
  Press("SkinSlotPiece1");
  EXPECT_EQ(game::GameManager::TotalCoin(), 300);
  EXPECT_EQ(SkinFile(), before);
  EXPECT_FALSE(SkinPiece(1).isOpened);
  // The refused press also redraws the slot, which had still been gold from the balance of 1000.
  EXPECT_EQ(ButtonOf(1), Sprite("button_grey"));
  // And the page is drawn again whenever its tab opens.
  Press("themeUpperButton");
  game::GameManager::SetTotalCoin(1500);
  Press("skinUpperButton");
  // 1500 is exactly the price of skin 2.
  EXPECT_EQ(ButtonOf(2), Sprite("button_gold"));
}

TEST_F(SkinShopTest, TheWheelStartsOnTheStoredColour) {
  // Eight colours share the circle at 45 degrees each, and the wheel rests on the middle of a
  // sector: 0 * 45 + 22.5 = 22.5 and 7 * 45 + 22.5 = 337.5.
  for (auto [index, angle] : {std::pair{0, 22.5f}, std::pair{7, 337.5f}}) {
    engine::HeadlessHarness::Options o;
    o.dataDir = dataDir;
    o.preferences = {{"colorIndex", index}};
    Boot("", o);
    OpenSkins();
    EXPECT_FLOAT_EQ(Wheel().Angle(), angle);
    // ColourAt has to undo that mapping and give the stored index back.
    EXPECT_EQ(game::ColorWheelPanel::ColourAt(Wheel().Angle(), Wheel().offset), index);
    harness.reset();
  }
}

TEST_F(SkinShopTest, ASpinMovesTheColourOnByItsStepsAndIgnoresPressesMeanwhile) {
  engine::HeadlessHarness::Options o;
  o.dataDir = dataDir;
  o.preferences = {{"colorIndex", 5}};
  Boot("", o);
  OpenSkins();
  // Six steps on from colour 5 wrap round the eight: (5 + 6) % 8 = 3.
  Wheel().Spin(6);
  harness->StepSeconds(0.5f);
  EXPECT_TRUE(Wheel().Spinning());
  EXPECT_EQ(game::GameManager::ColorIndex(), 5) << "applied when the wheel stops";
  Press("ColorWheelPanel");  // ignored: it would draw from the same stored index
  // 0.5 s and 0.6 s make 1.1 s in total, enough for the spin to end.
  harness->StepSeconds(0.6f);
  EXPECT_FALSE(Wheel().Spinning());
  EXPECT_EQ(game::GameManager::ColorIndex(), 3);
  EXPECT_EQ(game::LevelManager::instance->offsetIndexX, 3);
  EXPECT_FLOAT_EQ(TrayOffset().x, 3 * 0.125f) << "the cubes took the new colour";
  EXPECT_NEAR(SkinPiece(0).activePreview->Shown().uv.x, 3 * 0.125f, 0.01f) << "and so did the previews";
  EXPECT_EQ(game::ColorWheelPanel::ColourAt(Wheel().Angle(), Wheel().offset), 3) << "the wheel shows the colour in use";

  // A press spins by 1 to 6 steps, never back to the colour it left or the one before it.
  for (int spin = 0; spin < 12; ++spin) {
    int from = game::GameManager::ColorIndex();
    Press("ColorWheelPanel");
    // The spin must be over before the index is read, because the new colour is stored when the
    // wheel stops.
    harness->StepSeconds(1.1f);
    int to = game::GameManager::ColorIndex();
    EXPECT_NE(to, from);
    // Seven steps forward equal one step back: from 3, (3 + 7) % 8 = 2. A draw of 1 to 6 can reach
    // neither that colour nor, with 0 or 8 steps, the same one.
    EXPECT_NE(to, (from + 7) % 8);
    EXPECT_EQ(game::ColorWheelPanel::ColourAt(Wheel().Angle(), Wheel().offset), to);
  }
}

}  // namespace
