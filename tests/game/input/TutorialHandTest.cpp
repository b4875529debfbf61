// The tutorial hand of the first levels, through the real scene.
#include <optional>

#include "engine/scene/MeshRenderer.h"
#include "game/board/CubeLook.h"
#include "game/core/GameManager.h"
#include "tests/game/Scenario.h"

namespace {

class TutorialHandTest : public Scenario {
 protected:
  // Hands that are on screen now.
  std::vector<engine::GameObject*> Hands() {
    std::vector<engine::GameObject*> out;
    harness->GetRuntime().GetWorld().ForEachBehaviour<game::TutorialHand>([&out](game::TutorialHand& h) {
      if (!h.Owner().IsDestroying() && h.Owner().ActiveInHierarchy()) out.push_back(&h.Owner());
    });
    return out;
  }
  engine::GameObject* OnlyHand() {
    auto hands = Hands();
    EXPECT_EQ(hands.size(), 1u);
    return hands.size() == 1 ? hands[0] : nullptr;
  }
  engine::ObjectId HandId() {
    engine::GameObject* hand = OnlyHand();
    return hand ? hand->Id() : engine::ObjectId{};
  }
  glm::vec3 SlotPosition(int slot) { return Slot(slot).GetTransform().Position(); }
  // The tile the hand points at (x and z; the dip moves it down), or null.
  game::Block* TileUnderHand(engine::GameObject& hand) {
    for (game::Block* b : Grid().allBlockList)
      if (glm::length(glm::vec2(hand.GetTransform().Position().x - b->GetTransform().Position().x,
                                hand.GetTransform().Position().z - b->GetTransform().Position().z)) < 1e-3f)
        return b;
    return nullptr;
  }
};

constexpr const char* kTwoMoves = "moves 2\nvalues 1 2\ngrid\n. . .\n. R1 .\n";

TEST_F(TutorialHandTest, ShowsOnlyOnTheFirstThreeLevelsWhileTheFlagIsOn) {
  struct Case {
    int level;
    std::optional<int> tutorial;  // nullopt: a fresh install
    int tutorialAfter;
    bool hand;
  };
  const Case cases[] = {
      {1, std::nullopt, 1, true}, {3, 1, 1, true}, {4, 1, 0, false}, {2, 0, 0, false}, {5, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    std::vector<std::pair<std::string, int>> prefs{{"level", c.level}};
    if (c.tutorial) prefs.push_back({"tutorial", *c.tutorial});
    BootLevels(std::vector<std::string>(5, kTwoMoves), Stored(prefs));
    EXPECT_EQ(game::GameManager::Tutorial(), c.tutorialAfter);
    EXPECT_EQ(Hands().size(), c.hand ? 1u : 0u);
    harness->StepSeconds(3.2f);  // past the end of a full cycle
    EXPECT_EQ(Hands().size(), c.hand ? 1u : 0u);
  }
}

TEST_F(TutorialHandTest, GlidesFromTheFirstCubeLeftToAnEmptyTile) {
  BootLevels({kTwoMoves});
  engine::GameObject* hand = OnlyHand();
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(hand->GetTransform().Position().x, SlotPosition(0).x + 0.5f, 1e-4f);
  EXPECT_NEAR(hand->GetTransform().Position().z, SlotPosition(0).z, 1e-4f);
  const engine::ObjectId firstHand = hand->Id();
  // It carries a faint cube in the player's colour, below the fingertip: the
  // gesture is a drag, not a tap. Drawn over the board, the cube is unseen
  // until the hand has lifted it out of the tray's cube.
  const engine::MeshRenderer* carried = hand->GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_TRUE(carried && carried->DrawMaterial()) << "the hand carries no cube";
  const glm::vec4 player = game::CubeLook::Current(game::BlockType::Player).colour;
  EXPECT_EQ(glm::vec3(carried->DrawMaterial()->color), glm::vec3(player));
  EXPECT_EQ(carried->DrawMaterial()->color.a, 0.0f);
  EXPECT_TRUE(carried->DrawMaterial()->transparent && carried->DrawMaterial()->overlay);
  EXPECT_LT(carried->GetTransform().Position().y, hand->GetTransform().Position().y);
  harness->StepSeconds(0.5f + 0.3f);
  EXPECT_GT(carried->DrawMaterial()->color.a, 0.0f);
  EXPECT_LT(carried->DrawMaterial()->color.a, 1.0f);
  harness->StepSeconds(2.0f - 0.3f + 0.05f);
  ASSERT_EQ(HandId(), firstHand);
  game::Block* target = TileUnderHand(*hand);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Type(), game::BlockType::Null);
  harness->StepSeconds(0.5f);  // the dip ends the cycle; the next starts from the tray
  engine::GameObject* next = OnlyHand();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->Id(), firstHand);
  EXPECT_NEAR(next->GetTransform().Position().x, SlotPosition(0).x + 0.5f, 1e-4f);

  // After a drop the hand starts from the cube that is left and aims at a tile still empty.
  Drop(0, 0, 0);
  EXPECT_TRUE(Hands().empty());
  harness->StepSeconds(0.35f);
  hand = OnlyHand();
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(hand->GetTransform().Position().x, SlotPosition(1).x + 0.5f, 1e-4f);
  EXPECT_NEAR(hand->GetTransform().Position().z, SlotPosition(1).z, 1e-4f);
  harness->StepSeconds(2.5f);
  target = TileUnderHand(*OnlyHand());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Type(), game::BlockType::Null);
}

// The hand and its cube move over a board that stands still: a frame of the
// glide redraws only the overlay, never the 3D scene (a software rasteriser
// in a real window spent three cores on that).
TEST_F(TutorialHandTest, ItsGlideChangesOnlyTheOverlay) {
  Options drawn;
  drawn.render = true;
  BootLevels({kTwoMoves}, drawn);
  harness->StepSeconds(1.0f);  // the board and tray have settled
  int overlayFrames = 0, sceneFrames = 0;
  for (int frame = 0; frame < 3 * 60; ++frame) {  // a whole cycle
    harness->Step();
    const engine::FrameChange change = harness->GetRuntime().LastChange();
    overlayFrames += change.overlay;
    sceneFrames += change.scene;
  }
  EXPECT_GT(overlayFrames, 100);
  EXPECT_EQ(sceneFrames, 0);
}

TEST_F(TutorialHandTest, OneHandAtATimeAfterTwoQuickDrops) {
  BootLevels({"moves 3\nvalues 1 1 1\ngrid\n. . . .\n. . R1 .\n"});
  Drop(0, 0, 0);
  Drop(1, 0, 1);  // within the first drop's 0.3 s settling
  size_t most = 0;
  std::vector<engine::ObjectId> made;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    harness->Step();
    auto hands = Hands();
    most = std::max(most, hands.size());
    for (engine::GameObject* h : hands) {
      if (std::find(made.begin(), made.end(), h->Id()) != made.end()) continue;
      made.push_back(h->Id());
      // Every hand starts from the one cube left.
      EXPECT_NEAR(h->GetTransform().Position().x, SlotPosition(2).x + 0.5f, 1e-4f);
    }
  }
  EXPECT_EQ(most, 1u);
  EXPECT_FALSE(made.empty());
}

TEST_F(TutorialHandTest, HidesWhenADragStartsAndStaysHiddenAfterARefusedDrop) {
  BootLevels({kTwoMoves});
  ASSERT_EQ(Hands().size(), 1u);
  Press(0);
  EXPECT_TRUE(Hands().empty());
  HoldOver(DragOf(*TrayCube(0)), 1, 0);
  Release();
  harness->StepSeconds(1.0f);
  EXPECT_TRUE(Hands().empty());
}

TEST_F(TutorialHandTest, ADragStartingOnTheFrameACycleEndsHidesTheHandForGood) {
  // The frame on which the first cycle's dip ends and the next hand appears.
  BootLevels({kTwoMoves});
  const engine::ObjectId first = HandId();
  int cycleEnd = 0;
  while (cycleEnd < 600 && Hands().size() == 1 && Hands()[0]->Id() == first) {
    harness->Step();
    ++cycleEnd;
  }
  ASSERT_LT(cycleEnd, 600);
  ASSERT_EQ(Hands().size(), 1u);

  // The same run again, with a cube picked up on exactly that frame.
  BootLevels({kTwoMoves});
  harness->Step(cycleEnd - 1);
  Press(0);
  EXPECT_TRUE(Hands().empty());
  harness->StepSeconds(4.0f);  // longer than a cycle, the cube still held
  EXPECT_TRUE(Hands().empty());
}

TEST_F(TutorialHandTest, FillingTheLastEmptyTileWithMovesLeftStartsTheSpread) {
  // An extra cube (the K key) is still in the tray once the only empty tile is taken.
  BootLevels({"moves 1\nvalues 1 1\ngrid\nR1 .\n"});
  harness->PressKey(engine::Key::K);
  harness->Step();
  Drop(0, 1, 0);
  harness->StepSeconds(0.35f);
  EXPECT_TRUE(Hands().empty()) << "no tile is left to point at";
  EXPECT_TRUE(PlayOut());
}

}  // namespace
