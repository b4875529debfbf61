// A tie on the board is told as one: the score board heads with the colour
// that takes it and says so, the result card names the tie and why, and the
// board's counters and crown give way once the card is up.
#include <gtest/gtest.h>

#include "game/board/Block.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/board/ScoreCanvasController.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

struct TieShownTest : RoundTripFixture {
  // Score canvases the resolution put on the board, active or not.
  std::vector<engine::GameObject*> Counters() {
    std::vector<engine::GameObject*> out;
    for (game::Block* tile : Grid().allBlockList) {
      engine::Transform& t = tile->GetTransform();
      for (int i = 0; i < t.ChildCount(); ++i)
        if (t.GetChild(i).Owner().GetComponent<game::ScoreCanvasController>()) out.push_back(&t.GetChild(i).Owner());
    }
    return out;
  }
  std::string Row(int i) {
    return game::ScoreBoardPanel::instance->posList[static_cast<size_t>(i)].playerNameText->GetText();
  }
};

TEST_F(TieShownTest, TheBoardAndTheCardAgreeWithTheTieBreak) {
  struct Case {
    const char* what;
    std::string level;
    int dropX, dropY;
    bool playerWins;
    const char* boardTitle;
    const char* firstRow;
    const char* cardWords;  // on the victory card's tie line, or the lose card's message
  };
  // Red read first: the later colour, the player, takes a 5 v 5 tie; the other way round red does.
  const Case cases[] = {
      {"tie won", "moves 1\nvalues 5\ngrid\nR5 .\n", 1, 0, true, "TIE! YOU TAKE IT", "YOU",
       "Tied at 5 with Tina.<br>Your topmost cube is further right: the tie is yours."},
      {"tie lost", "moves 1\nvalues 5\ngrid\n.  R5\n", 0, 0, false, "TIE! TINA TAKES IT", "Tina",
       "Tina takes the tie at 5:<br>her topmost cube is further right than yours."},
      {"tie lost a row lower", "moves 1\nvalues 5\ngrid\n.\nR5\n", 0, 1, false, "TIE! TINA TAKES IT", "Tina",
       "her topmost cube is lower than yours."},
      {"clear win", "moves 1\nvalues 6\ngrid\nR5 .\n", 1, 0, true, "SCORES", "YOU", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.reset();
    BootTemplates({c.level}, WithPrefs({{"totalCoin", 0}, {"level", 1}}));
    harness->StepSeconds(0.5f);
    Drop(0, c.dropX, c.dropY);
    ASSERT_TRUE(PlayOut()) << "the level never resolved";
    ASSERT_EQ(Grid().Winner() == game::BlockType::Player, c.playerWins);
    EXPECT_EQ(game::ScoreBoardPanel::instance->title->GetText(), c.boardTitle);
    EXPECT_EQ(Row(0), c.firstRow) << "the board's order disagrees with the outcome";

    harness->StepSeconds(1.5f);  // both cards are up by now
    if (c.playerWins) {
      ASSERT_TRUE(VictoryContent().ActiveSelf());
      EXPECT_EQ(game::VictoryPanel::instance->tieText->GetText(), c.cardWords);
      EXPECT_EQ(game::VictoryPanel::instance->titleText->GetText(),
                std::string(c.cardWords).empty() ? "LEVEL COMPLETE!" : "YOU TAKE THE TIE!");
    } else {
      ASSERT_TRUE(LoseChild(1).ActiveSelf());
      const std::string message = game::LosePanel::instance->messageText->GetText();
      EXPECT_NE(message.find(c.cardWords), std::string::npos) << message;
      EXPECT_EQ(message.find("0 short"), std::string::npos) << message;
      EXPECT_EQ(game::LosePanel::instance->titleText->GetText(), "A TIE!");
    }
    const std::vector<engine::GameObject*> counters = Counters();
    EXPECT_FALSE(counters.empty());
    for (engine::GameObject* counter : counters)
      EXPECT_FALSE(counter->ActiveSelf()) << "a board counter still shows around the card";
  }
}

}  // namespace
