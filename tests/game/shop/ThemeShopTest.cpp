#include <gtest/gtest.h>

#include <set>

#include "game/content/GameSprites.h"
#include "game/core/GameManager.h"
#include "game/shop/JsonHelper.h"
#include "game/ui/SidePanel.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using game::ThemeSlotPiece;

// A theme file with `opened` unlocked and `selected` in use.
std::string ThemeFileWith(std::set<int> opened, int selected) {
  std::vector<game::InventoryThemeSlot> list;
  for (int i = 0; i < 9; ++i) {
    // Theme 0 is open whatever the caller passes, so an empty set describes the state of a first
    // start.
    bool open = i == 0 || opened.count(i);
    list.push_back({i, open, open, i == selected});
  }
  // The text comes from the game's own serializer, so it can be given to a boot as a saved file
  // and also compared character by character with what the shop writes.
  return game::JsonHelper::ToJson(list);
}

int Opened(const std::vector<game::InventoryThemeSlot>& list) {
  int n = 0;
  // A bool adds 0 or 1, and theme 0 is counted too: nine is the full set.
  for (const auto& r : list) n += r.isOpened;
  return n;
}

struct ThemeShopTest : ShopFixture {
  const engine::Sprite* UnlockSprite() { return Themes().unlockRandomButton->targetGraphic->sprite; }
  engine::TexturePtr BoardTexture() { return game::LevelAssetCreate::Load()->themeMat->mainTexture; }
  engine::TexturePtr ThemeTexture(int i) {
    return game::LevelAssetCreate::Load()->themeTexture.at(static_cast<size_t>(i));
  }
};

TEST_F(ThemeShopTest, OpensOnTheThemeTabWhateverTabWasShownLast) {
  BootShop(0);
  auto check = [&](bool themeShown) {
    EXPECT_EQ(Shop().themeSlotBG->ActiveInHierarchy(), themeShown);
    EXPECT_EQ(Shop().skinSlotBG->ActiveInHierarchy(), !themeShown);
    EXPECT_EQ(Shop().themeUpperButton->Interactable(), !themeShown) << "the shown tab cannot be pressed";
    EXPECT_EQ(Shop().skinUpperButton->Interactable(), themeShown);
    EXPECT_EQ(Shop().themeUpperButton->targetGraphic->sprite,
              themeShown ? Shop().activeUpperSprite : Shop().passiveUpperSprite);
    EXPECT_EQ(Shop().themeUpperText->color,
              themeShown ? game::ShopPanel::kShownTabColour : game::ShopPanel::kHiddenTabColour);
    EXPECT_EQ(Shop().skinUpperText->color,
              themeShown ? game::ShopPanel::kHiddenTabColour : game::ShopPanel::kShownTabColour);
  };
  OpenShop();
  check(true);
  Shop().OpenShopPanel();
  check(true);
  Press("skinUpperButton");
  check(false);
  Press("exitButton");
  EXPECT_FALSE(Shop().bgShop->ActiveSelf());
  OpenShop();
  check(true);
}

TEST_F(ThemeShopTest, FirstStartShowsThemeZeroInUseAndTheRestLocked) {
  BootShop(0);
  OpenShop();
  // Gives the outline of the selected slot time to grow to its full width.
  harness->StepSeconds(0.7f);
  EXPECT_TRUE(ThemePiece(0).slotIcon->ActiveSelf());
  EXPECT_FALSE(ThemePiece(0).unknownIcon->ActiveSelf());
  EXPECT_FLOAT_EQ(ThemePiece(0).Border(), ThemeSlotPiece::kBorder);
  EXPECT_EQ(ThemePiece(0).outline->effectColor, ThemeSlotPiece::kSelectionColour);
  ASSERT_EQ(Themes().closethemeSlotList.size(), 8u);
  for (int i = 1; i <= 8; ++i) {
    // Theme 0 is open and therefore absent from the locked list, so theme i sits at position i -
    // 1.
    EXPECT_EQ(Themes().closethemeSlotList[static_cast<size_t>(i - 1)], &ThemePiece(i));
    EXPECT_TRUE(ThemePiece(i).unknownIcon->ActiveSelf());
    EXPECT_FALSE(ThemePiece(i).isInteractable);
  }
}

TEST_F(ThemeShopTest, TheUnlockButtonFollowsTheBalance) {
  struct Case {
    int coins;
    std::set<int> opened;
    const char* sprite;
    bool pressable;
    const char* caption;
  };
  // One coin short, exactly the price, and nothing left to unlock. In the last case 5000 coins
  // would pay, yet the button must stay dead because no theme is locked.
  const Case cases[] = {
      {999, {}, "button_grey", false, "UNLOCK RANDOM<br><size=50><sprite=0>1000"},
      {1000, {}, "button_green", true, "UNLOCK RANDOM<br><size=50><sprite=0>1000"},
      {5000, {1, 2, 3, 4, 5, 6, 7, 8}, "button_gold", false, "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // Each case boots on its own balance and theme file, and the harness is dropped at the end of
    // the round.
    BootShop(c.coins, ThemeFileWith(c.opened, 0));
    OpenShop();
    EXPECT_EQ(UnlockSprite(), game::GameSprites::Get(c.sprite));
    EXPECT_EQ(Themes().unlockRandomButton->Interactable(), c.pressable);
    EXPECT_EQ(Themes().themeUnlockText->GetText(), c.caption);
    harness.reset();
  }
}

TEST_F(ThemeShopTest, AnUnlockIsStoredAtThePressAndTheTravelLandsOnIt) {
  BootShop(1000);
  OpenShop();
  Press("unlockRandomButton");
  // At the press: paid, and the theme it will open already in the file and in use there.
  EXPECT_EQ(game::GameManager::TotalCoin(), 0);
  // The checks below read the hop list, so the travel must have begun.
  ASSERT_TRUE(Themes().Travelling());
  int target = Themes().Hops().back().closed + 1;  // theme 0 is open, so the locked list starts at 1
  // The file already names the final theme before the animation has shown it, so ending the game
  // in the middle of the travel does not lose a paid theme.
  EXPECT_EQ(ThemeFile(), ThemeFileWith({target}, target));
  EXPECT_TRUE(Themes().Hops().size() == 6 || Themes().Hops().size() == 7);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(ThemePiece(i).isInteractable);
  EXPECT_FALSE(Themes().unlockRandomButton->Interactable());
  // A hop lights its slot orange.
  harness->StepSeconds(0.2f);
  // A hop holds a position in the locked list, not a theme number. The list must therefore stay as
  // it was until the travel ends.
  ThemeSlotPiece& first = *Themes().closethemeSlotList[static_cast<size_t>(Themes().Hops()[0].closed)];
  EXPECT_EQ(first.outline->effectColor, ThemeSlotPiece::kHighlightColour);
  EXPECT_GT(first.Border(), 10.0f);
  // Nothing can be chosen meanwhile.
  Press("ThemeSlotPiece0");
  EXPECT_EQ(Themes().selectedSlotPiece, &ThemePiece(0));

  // A hop takes 0.4 s, so six hops need 2.4 s and seven 2.8 s. The 0.2 s already stepped and the
  // extra 0.1 s carry the clock past the last one.
  harness->StepSeconds(0.4f * static_cast<float>(Themes().Hops().size()) + 0.1f);
  EXPECT_FALSE(Themes().Travelling());
  EXPECT_EQ(Themes().selectedSlotPiece, &ThemePiece(target));
  EXPECT_TRUE(ThemePiece(target).slotIcon->ActiveSelf());
  EXPECT_EQ(BoardTexture(), ThemeTexture(target));
  EXPECT_EQ(UnlockSprite(), game::GameSprites::Get("button_grey"));
  // The opened theme has left the locked list: 8 - 1 = 7.
  EXPECT_EQ(Themes().closethemeSlotList.size(), 7u);
  // The end of the travel must leave the file as the press wrote it.
  EXPECT_EQ(ThemeFile(), ThemeFileWith({target}, target));
  harness->StepSeconds(0.7f);
  EXPECT_FLOAT_EQ(ThemePiece(target).Border(), ThemeSlotPiece::kBorder);
  EXPECT_EQ(ThemePiece(0).outline->effectColor, ThemeSlotPiece::kCleared) << "the old selection faded out";
  EXPECT_TRUE(ThemePiece(0).isInteractable);
}

TEST_F(ThemeShopTest, TheLastLockedThemeTakesOneHopAndLeavesTheButtonAtMax) {
  // Themes 1 to 7 are open besides theme 0, so theme 8 is the single one left to draw. Theme 3 is
  // in use, which shows that the selection moves away from a theme other than 0.
  BootShop(1000, ThemeFileWith({1, 2, 3, 4, 5, 6, 7}, 3));
  OpenShop();
  Press("unlockRandomButton");
  ASSERT_EQ(Themes().Hops().size(), 1u);
  // One hop of 0.4 s has ended by now.
  harness->StepSeconds(0.5f);
  EXPECT_TRUE(ThemeRecords()[8].isOpened && ThemeRecords()[8].isSelected);
  EXPECT_FALSE(ThemeRecords()[3].isSelected);
  EXPECT_EQ(Themes().themeUnlockText->GetText(), "MAX");
  EXPECT_FALSE(Themes().unlockRandomButton->Interactable());
  EXPECT_EQ(Opened(ThemeRecords()), 9);
}

TEST_F(ThemeShopTest, ClosingTheShopMidTravelFinishesItOnItsTheme) {
  BootShop(1000);
  OpenShop();
  Press("unlockRandomButton");
  // The target is read while the travel is running, for comparison after the shop has closed.
  int target = Themes().Hops().back().closed + 1;
  // At 0.4 s a hop this is inside the third of at least six, well short of the end.
  harness->StepSeconds(0.9f);
  Press("exitButton");
  EXPECT_TRUE(game::SidePanel::instance->shopButton->Interactable())
      << "the presses on the shop picked up no tray cube under it";
  EXPECT_FALSE(Themes().Travelling());
  EXPECT_EQ(BoardTexture(), ThemeTexture(target));
  EXPECT_TRUE(ThemePiece(target).isOpened);
  OpenShop();
  EXPECT_TRUE(ThemePiece(0).isInteractable);
  Press("ThemeSlotPiece0");
  EXPECT_EQ(Themes().selectedSlotPiece, &ThemePiece(0));
  EXPECT_EQ(BoardTexture(), ThemeTexture(0));
  // Choosing theme 0 again moves the selection but keeps the unlocked theme open.
  EXPECT_EQ(ThemeFile(), ThemeFileWith({target}, 0));
}

TEST_F(ThemeShopTest, ChoosingAgainBeforeTheOutlineHasGrownStopsItWhereItIs) {
  BootShop(0, ThemeFileWith({1, 2}, 0));
  OpenShop();
  harness->StepSeconds(0.7f);
  Press("ThemeSlotPiece1");
  harness->StepSeconds(0.25f);
  // Taken while the outline is still growing. The two assertions after it make sure that it is
  // neither at the start nor at full width, since otherwise the test would prove nothing.
  float reached = ThemePiece(1).Border();
  ASSERT_GT(reached, 1.0f);
  ASSERT_LT(reached, ThemeSlotPiece::kBorder - 1.0f);
  Press("ThemeSlotPiece2");
  EXPECT_LE(ThemePiece(1).Border(), reached) << "shrinks from where it was, never on to 15";
  // The colour stays while the border shrinks, and is cleared by the time the border has reached
  // 0.
  EXPECT_EQ(ThemePiece(1).outline->effectColor, ThemeSlotPiece::kSelectionColour);
  harness->StepSeconds(0.7f);
  EXPECT_FLOAT_EQ(ThemePiece(1).Border(), 0.0f);
  EXPECT_EQ(ThemePiece(1).outline->effectColor, ThemeSlotPiece::kCleared);
  EXPECT_FLOAT_EQ(ThemePiece(2).Border(), ThemeSlotPiece::kBorder);
  EXPECT_EQ(ThemeFile(), ThemeFileWith({1, 2}, 2));
  EXPECT_EQ(BoardTexture(), ThemeTexture(2));
}

TEST_F(ThemeShopTest, AnUnlockDrawnAffordableIsCheckedAgainAtThePress) {
  BootShop(1000);
  OpenShop();
  // Coins go elsewhere without the shop hearing of it.
  game::GameManager::SetTotalCoin(400);
  Press("unlockRandomButton");
  EXPECT_FALSE(Themes().Travelling());
  EXPECT_EQ(game::GameManager::TotalCoin(), 400);
  // Theme 0 is the one still open, so nothing was unlocked.
  EXPECT_EQ(Opened(ThemeRecords()), 1);
  // The refused press also brings the button up to date with the balance of 400.
  EXPECT_FALSE(Themes().unlockRandomButton->Interactable());
}

}  // namespace
