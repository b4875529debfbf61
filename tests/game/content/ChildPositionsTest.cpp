// The built scene keeps the child positions the panels name: what a panel is
// handed when the scene is built sits where its constants say.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/board/BeveledCube.h"
#include "game/core/UpperPanel.h"
#include "game/ui/LosePanel.h"
#include "game/ui/VictoryPanel.h"
#include "tests/game/Scenario.h"

namespace {

struct ChildPositionsTest : Scenario {};

engine::GameObject* ChildOf(const engine::GameObject* parent, int index) {
  if (!parent || index >= parent->GetTransform().ChildCount()) return nullptr;
  return &parent->GetTransform().GetChild(index).Owner();
}

// The object holding the first T at or under `o`.
template <class T>
const engine::GameObject* HolderOf(const engine::GameObject* o) {
  const T* part = o ? o->GetComponentInChildren<T>(true) : nullptr;
  return part ? &part->Owner() : nullptr;
}

TEST_F(ChildPositionsTest, HandedInPartsSitAtTheirNamedChildren) {
  BootLevels({"moves 2\nvalues 2 3\ngrid\n. R4 . . .\n"});
  const game::UpperPanel& bar = *game::UpperPanel::instance;
  const game::VictoryPanel& victory = *game::VictoryPanel::instance;
  const game::LosePanel& lose = *game::LosePanel::instance;
  engine::GameObject* label = ChildOf(&bar.Owner(), game::UpperPanel::kLevelLabelChild);
  engine::GameObject* next = ChildOf(victory.content, game::VictoryPanel::kNextButtonChild);
  engine::GameObject* score = ChildOf(victory.content, game::VictoryPanel::kScoreChild);
  const struct {
    const char* what;
    const engine::GameObject* at;
    const engine::GameObject* expected;
  } cases[] = {
      {"the bar in play", ChildOf(&bar.Owner(), game::UpperPanel::kInPlayChild), bar.inPlay},
      {"the bar before the start", ChildOf(&bar.Owner(), game::UpperPanel::kBeforeStartChild), bar.beforeStart},
      {"the victory content", ChildOf(&victory.Owner(), game::VictoryPanel::kContentChild), victory.content},
      {"the victory button", HolderOf<engine::Button>(next), &victory.nextButton->Owner()},
      {"the victory score", HolderOf<engine::Text>(score), &victory.scoreText->Owner()},
      {"the lose button", ChildOf(&lose.Owner(), game::LosePanel::kButtonChild),
       lose.screen.size() == game::LosePanel::kScreenChildren ? lose.screen[game::LosePanel::kButtonChild] : nullptr},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.expected, nullptr) << c.what;
    EXPECT_EQ(c.at, c.expected) << c.what;
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponentInChildren<engine::Text>(true), bar.levelLabel);
  for (int i = 0; i < game::LosePanel::kScreenChildren; ++i)
    EXPECT_EQ(ChildOf(&lose.Owner(), i), lose.screen[static_cast<size_t>(i)]) << "lose screen part " << i;
  EXPECT_NE(lose.screen[game::LosePanel::kButtonChild]->GetComponentInChildren<engine::Button>(true), nullptr);

  int cubes = 0;
  harness->GetRuntime().GetWorld().ForEachBehaviour<game::BeveledCube>([&](game::BeveledCube& cube) {
    ++cubes;
    engine::GameObject* holder = ChildOf(&cube.Owner(), game::BeveledCube::kNumberHolderChild);
    ASSERT_NE(cube.numberHolder, nullptr);
    EXPECT_EQ(holder, &cube.numberHolder->Owner()) << cube.Owner().Name();
  });
  EXPECT_GT(cubes, 0);
}

}  // namespace
