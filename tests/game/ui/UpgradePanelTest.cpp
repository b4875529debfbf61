#include "game/ui/UpgradePanel.h"

#include <gtest/gtest.h>

#include "game/board/BeveledCube.h"
#include "game/input/DragableController.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

using game::UpgradePanel;

// Three empty tiles after the red one, enough for any tray the upgrades make.
std::string Row(int moves, const std::string& values) {
  return "moves " + std::to_string(moves) + "\nvalues " + values + "\ngrid\nR1 . . .\n";
}

struct UpgradePanelTest : RoundTripFixture {
  UpgradePanel& Panel() { return *UpgradePanel::instance; }
  void BootWith(const std::string& level, int coins) {
    // Assigning a new harness would build it while the old one still lives, so the old one goes
    // first. Tests that boot once per case depend on this.
    harness.reset();
    BootTemplates({level}, WithPrefs({{"totalCoin", coins}}));
  }
  // Reads the weights from the cubes lying in the slots, in slot order, so the length of the
  // result is also the number of cubes in the tray.
  std::vector<int> TrayWeights() {
    std::vector<int> out;
    for (engine::GameObject* slot : Grid().startingBlockAreaObjList)
      out.push_back(slot->GetTransform().GetChild(0).Owner().GetComponent<game::DragableController>()->weight);
    return out;
  }
};

TEST_F(UpgradePanelTest, ButtonsNeedMoreCoinsThanThePrice) {
  // The price is 100, and a purse of exactly 100 is not enough; 101 is the smallest that enables
  // the buttons.
  for (auto [coins, enabled] : {std::pair{100, false}, {101, true}}) {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    BootWith(Row(1, "2 2 2"), coins);
    for (engine::Button* b : {Panel().addWeightButton, Panel().addCubeButton}) {
      EXPECT_EQ(b->Interactable(), enabled);
      EXPECT_EQ(b->targetGraphic->sprite, enabled ? Panel().availableBG : Panel().disableBG);
    }
    EXPECT_EQ(Panel().addWeightText->GetText(), "<sprite=0>100");
    EXPECT_EQ(Panel().addCubeText->GetText(), "<sprite=0>100");
  }
}

TEST_F(UpgradePanelTest, EachPurchaseTakesTheShownPriceAndRaisesTheNext) {
  BootWith(Row(1, "2 2 2"), 1000);
  Tap(*Panel().addWeightButton);
  EXPECT_EQ(game::GameManager::TotalCoin(), 900);
  EXPECT_EQ(Panel().addWeightText->GetText(), "<sprite=0>200");
  EXPECT_EQ(Panel().addCubeText->GetText(), "<sprite=0>100") << "the kinds are priced apart";
  // The second purchase costs the raised price: 1000 - 100 = 900, then 900 - 200 = 700.
  Tap(*Panel().addWeightButton);
  EXPECT_EQ(game::GameManager::TotalCoin(), 700);
  EXPECT_EQ(Panel().addWeightText->GetText(), "<sprite=0>300");
  // One move means one cube in the tray, and two purchases took it from 2 to 4.
  EXPECT_EQ(TrayWeights(), std::vector<int>{4});
  EXPECT_EQ(PlayCount("UpgradeButton"), 2);
  harness->StepSeconds(0.3f);
  EXPECT_EQ(CashLabel(), "700");
}

TEST_F(UpgradePanelTest, ShowsMaxAtTheLimits) {
  struct Case {
    const char* what;
    std::string level;
    int weightBuys, cubeBuys;  // purchases before the button shows MAX
  };
  // The weight limit follows the largest value: 10 can be raised once to 11, 11 not at all, and
  // with 1 2 3 the 3 takes eight purchases to reach 11. Cubes stop at three moves, so one move
  // leaves room for two purchases and three moves for none. The purse is large so that the limits,
  // not the coins, stop the buying.
  const Case cases[] = {
      {"largest weight 10", Row(1, "10 1 1"), 1, 2},
      {"largest weight 11", Row(1, "11 1 1"), 0, 2},
      {"three moves", Row(3, "1 2 3"), 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootWith(c.level, 100000);
    auto buys = [&](engine::Button* button, engine::Text* text) {
      int n = 0;
      // The highest count expected is 8. A button that never reaches its limit leaves the loop at
      // 9 and fails the comparison below instead of hanging the test.
      while (button->Interactable() && n < 9) {
        Tap(*button);
        ++n;
      }
      if (!button->Interactable()) {
        EXPECT_EQ(text->GetText(), "MAX");
        EXPECT_EQ(button->targetGraphic->sprite, Panel().fullBG);
      }
      return n;
    };
    EXPECT_EQ(buys(Panel().addWeightButton, Panel().addWeightText), c.weightBuys);
    EXPECT_EQ(buys(Panel().addCubeButton, Panel().addCubeText), c.cubeBuys);
    EXPECT_LE(Grid().Round().movementCount, 3);
  }
}

TEST_F(UpgradePanelTest, CubePurchaseRefillsTheTrayWithTheUpgradedWeights) {
  BootWith(Row(1, "2 3 4"), 1000);
  auto& groups = Grid().startingDragArea->startingMovementArea;
  Tap(*Panel().addWeightButton);
  Tap(*Panel().addCubeButton);
  EXPECT_EQ(Grid().Round().movementCount, 2);
  EXPECT_FALSE(groups[0]->ActiveSelf()) << "the one-cube tray stays hidden";
  EXPECT_TRUE(groups[1]->ActiveSelf());
  EXPECT_EQ(TrayWeights(), (std::vector<int>{3, 4}));
  for (engine::GameObject* slot : Grid().startingBlockAreaObjList) {
    auto* cube = slot->GetTransform().GetChild(0).Owner().GetComponent<game::BeveledCube>();
    EXPECT_EQ(
        cube->numberText->GetText(),
        std::to_string(slot->GetTransform().GetChild(0).Owner().GetComponent<game::DragableController>()->weight));
  }
  EXPECT_EQ(game::GameManager::TotalCoin(), 800);

  // The new cube plays with its upgraded weight.
  Drop(1, 2, 0);
  EXPECT_EQ(Tile(2, 0).Type(), game::BlockType::Player);
  EXPECT_EQ(Tile(2, 0).Weight(), 4);
}

TEST_F(UpgradePanelTest, FreezesDuringADragAndFadesOutAfterTheFirstDrop) {
  BootWith(Row(2, "2 3 3"), 1000);
  const glm::vec2 at = PressTrayCube(0);
  EXPECT_FALSE(Panel().addWeightButton->Interactable());
  EXPECT_FALSE(Panel().addCubeButton->Interactable());
  harness->PointerUp(at);  // back over the tray: no tile, no drop
  harness->Step();
  EXPECT_TRUE(Panel().addWeightButton->Interactable());
  EXPECT_TRUE(Panel().addCubeButton->Interactable());

  Drop(0, 1, 0);
  // The buttons lock in the frame of the drop, while the background is still active for the fade;
  // only the time stepped below hides it.
  EXPECT_FALSE(Panel().addWeightButton->Interactable());
  EXPECT_TRUE(Panel().bg->ActiveSelf());
  harness->StepSeconds(0.5f + 2 * engine::HeadlessHarness::kFrameSeconds);
  EXPECT_FALSE(Panel().bg->ActiveSelf());
  game::LevelManager::instance->SetTotalCoin(5000);
  harness->Step();
  EXPECT_FALSE(Panel().bg->ActiveSelf()) << "a later coin change brought the panel back";
}

}  // namespace
