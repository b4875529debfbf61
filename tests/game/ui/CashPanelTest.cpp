#include "game/ui/CashPanel.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "game/board/Extention.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

using round_trip::ParseInt;
using round_trip::TwoTiles;

struct CashPanelTest : RoundTripFixture {
  // Reads the number on screen, which during a count differs from both the stored balance and
  // currentCashAmount.
  int CounterValue() { return ParseInt(CashLabel()); }
  float LabelScale() { return game::CashPanel::instance->cashText->GetTransform().LocalScale().x; }
};

TEST_F(CashPanelTest, CountsAndPulsesToEveryChange) {
  BootTemplates({TwoTiles(1, 2)}, WithPrefs({{"totalCoin", 400}}));
  harness->StepSeconds(0.6f);
  ASSERT_EQ(CashLabel(), "400");
  game::LevelManager::instance->SetTotalCoin(300);
  float peak = 1.0f;
  for (int i = 0; i < 15; ++i) {  // a quarter second
    harness->Step();
    // The pulse rises and falls within the count, so its height has to be sampled on each frame.
    peak = std::max(peak, LabelScale());
  }
  EXPECT_EQ(CashLabel(), "300") << "the count takes a quarter second";
  EXPECT_NEAR(peak, 1.25f, 0.02f);
  // Together with the quarter second above this is 0.6 s after the change.
  harness->StepSeconds(0.35f);
  EXPECT_FLOAT_EQ(LabelScale(), 1.0f) << "the pulse settles back";
}

TEST_F(CashPanelTest, SecondChangeWithinACountStartsFromTheLastCompletedCount) {
  BootTemplates({TwoTiles(1, 2)}, WithPrefs({{"totalCoin", 0}}));
  harness->StepSeconds(0.6f);
  game::LevelManager::instance->SetTotalCoin(100);
  harness->StepSeconds(0.1f);
  // The value must lie strictly between 0 and 100, or a restart from 0 could not be told from one
  // that carries on from the screen.
  const int onScreen = CounterValue();
  ASSERT_GT(onScreen, 0);
  ASSERT_LT(onScreen, 100);

  game::LevelManager::instance->SetTotalCoin(200);
  harness->Step();
  // Restarted from 0 (the last completed count), not from the number on screen.
  EXPECT_LT(CounterValue(), onScreen);
  // currentCashAmount moves when a count completes, and the count to 100 was cut off, so it is
  // still 0.
  EXPECT_EQ(game::CashPanel::instance->currentCashAmount, 0);
  harness->StepSeconds(0.3f);
  EXPECT_EQ(CashLabel(), "200");
  EXPECT_EQ(game::CashPanel::instance->currentCashAmount, 200);
}

TEST_F(CashPanelTest, ShowsLargeBalancesInShortForm) {
  for (auto [balance, shown] : {std::pair{999, "999"}, {1500, "1.50K"}, {2500000, "2.50M"}}) {
    // The previous game must be gone before the next one boots with its own balance.
    harness.reset();
    BootTemplates({TwoTiles(1, 2)}, WithPrefs({{"totalCoin", balance}}));
    harness->StepSeconds(0.3f);
    EXPECT_EQ(CashLabel(), shown) << balance;
  }
}

TEST_F(CashPanelTest, EveryShortFormFitsBesideTheIconEvenAtThePulsesPeak) {
  // The game's own font: its figures are what the panel is laid out to.
  static const engine::Font font =
      engine::Font::Load(std::string(CUBEFLOOD_SOURCE_DIR) + "/assets/Fonts/Quicksand-Bold.ttf");
  ASSERT_FALSE(font.IsBuiltIn());
  float narrowest = 1e9f, widest = 0.0f;
  for (auto [balance, shown] : {std::pair{9, "9"},
                                {999, "999"},
                                {54320, "54.32K"},
                                {100000, "100.00K"},
                                {999999, "1000.00K"},
                                {INT_MAX, "2.15B"}}) {
    SCOPED_TRACE(shown);
    harness.reset();
    BootTemplates({TwoTiles(1, 2)}, WithPrefs({{"totalCoin", balance}}));
    harness->GetRuntime().Ui().SetFont(&font);
    harness->StepSeconds(0.6f);
    ASSERT_EQ(CashLabel(), shown);
    game::CashPanel& cash = *game::CashPanel::instance;
    engine::Transform& panel = cash.panel->GetTransform();
    auto inPanel = [&](engine::Transform& t, glm::vec2 local) {
      return panel.InverseTransformPoint(t.TransformPoint({local, 0})).x;
    };
    engine::RectTransform& icon = *cash.cashImage->Rect();
    engine::RectTransform& label = *cash.cashText->Rect();
    engine::TextLayout ink;
    engine::TextLayoutSettings settings;
    settings.fontSize = cash.cashText->fontSize;
    ink.Build(font, shown, settings);
    const float half = (ink.BoundsMax().x - ink.BoundsMin().x) * 0.5f;
    const float centre = inPanel(label.GetTransform(), (label.RectMin() + label.RectMax()) * 0.5f);
    const float iconRight = inPanel(icon.GetTransform(), icon.RectMax());
    EXPECT_GE(centre - half * game::CashPanel::kPulseScale, iconRight) << "the amount runs into the coin at the pulse";
    EXPECT_LE(centre + half, cash.panel->RectMax().x) << "the amount runs off the panel";
    EXPECT_LE(cash.panel->Size().x, cash.maxWidth);
    EXPECT_GE(cash.cashText->fontSize, 0.6f * 58.0f) << "set too small to read";
    narrowest = std::min(narrowest, cash.panel->Size().x);
    widest = std::max(widest, cash.panel->Size().x);
  }
  EXPECT_LT(narrowest, widest) << "the panel does not follow its content";
}

TEST_F(CashPanelTest, SetCoinClampsTheCreditAndRaisesNoEvent) {
  BootTemplates({TwoTiles(1, 2)}, WithPrefs({{"totalCoin", 0}}));
  int events = 0;
  game::LevelManager::instance->OnTotalCoinChange.Subscribe([&] { ++events; });
  struct Case {
    int asked, credited;
  };
  // The credit is held between 50 and 2999: 10 and -7 are raised to 50, while 3000 and 5000 are
  // cut to 2999.
  for (const Case c : {Case{10, 50}, {50, 50}, {51, 51}, {2999, 2999}, {3000, 2999}, {5000, 2999}, {-7, 50}}) {
    // The balance keeps growing from case to case, so the difference is what counts.
    const int before = game::GameManager::TotalCoin();
    game::CashPanel::SetCoin(c.asked);
    EXPECT_EQ(game::GameManager::TotalCoin() - before, c.credited) << c.asked;
    EXPECT_EQ(game::CashPanel::levelMoney, c.credited) << c.asked;
  }
  EXPECT_EQ(events, 0);
}

TEST(Extention, ChangeFormatOfNumberShortensFromAThousand) {
  struct Case {
    int amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},           {999, "999"},       {1000, "1.00K"},       {1500, "1.50K"}, {999999, "1000.00K"},
      {1000000, "1.00M"}, {2500000, "2.50M"}, {1234567890, "1.23B"}, {-5, "-5"},      {-1500, "-1500"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::Extention::ChangeFormatOfNumber(c.amount), c.text) << c.amount;
}

}  // namespace
