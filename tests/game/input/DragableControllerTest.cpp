// Dragging tray cubes through the real pointer path: the lift, the drop ray's
// feedback, accepted and refused drops, and the return to the slot.
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "game/core/UpperPanel.h"
#include "game/diagnostics/ScriptRunner.h"
#include "tests/game/Scenario.h"

namespace {

using game::BlockType;

// Most tests play on kRow, where R4 stands on tile 1 and the other four tiles are empty. Slot 0
// holds a 2 and slot 1 a 3, so their drops appear in the board text as Y2 and Y3.
class DragableControllerTest : public Scenario {
 protected:
  // Red on the left, two empty tiles, a player-free right end.
  static constexpr const char* kRow = "moves 2\nvalues 2 3\ngrid\n. R4 . . .\n";

  // A cube is back only when all traces of the drag are gone: it sits at the origin of its slot,
  // can be picked up again, has no guide line or ghost, and casts its shadow.
  void ExpectBackInSlot(int slot) {
    engine::GameObject* cube = TrayCube(slot);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(DragOf(*cube).isInteractable);
    EXPECT_FALSE(DragOf(*cube).isPlaced);
    EXPECT_FALSE(DragOf(*cube).lineRenderer->Enabled());
    EXPECT_FALSE(DragOf(*cube).tempGhostObject->ActiveSelf());
    EXPECT_TRUE(CastsShadow(*cube));
  }
  static bool CastsShadow(engine::GameObject& cube) { return cube.GetComponent<engine::MeshRenderer>()->castShadows; }
  bool UsedMarkShown(int icon) {
    // The used mark is the first child of a move icon, and the icons are found by their order in
    // the panel.
    return game::UpperPanel::instance->movementPanel->GetTransform().GetChild(icon).GetChild(0).Owner().ActiveSelf();
  }
};

TEST_F(DragableControllerTest, ShortTapLiftsTheCubeThenSendsItBack) {
  // The lifted cube rides ahead of its slot: on any board it must not reach a tile.
  const char* boards[] = {
      kRow,
      "moves 1\nvalues 2\ngrid\nR1 . .\n. . .\n. . .\n",
      "moves 3\nvalues 2 2 2\ngrid\n. . . . R1\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n",
  };
  for (const char* level : boards) {
    SCOPED_TRACE(level);
    BootLevels({level});
    const std::string board = BoardText();
    for (int slot = 0; slot < Grid().Round().movementCount; ++slot) {
      SCOPED_TRACE(slot);
      // Cleared for each slot, so the single refusal sound counted below belongs to this tap.
      harness->Audio().ClearPlays();
      engine::GameObject& cube = *TrayCube(slot);
      const glm::vec3 rest = cube.GetTransform().Position();
      Press(slot);
      harness->Step(5);
      // The lift is a fixed offset from the resting place, 2 up and 3 towards the board, and must
      // be reached within the five frames stepped above.
      EXPECT_NEAR(cube.GetTransform().Position().y, rest.y + 2.0f, 1e-3f);
      EXPECT_NEAR(cube.GetTransform().Position().z, rest.z + 3.0f, 1e-3f);
      EXPECT_FALSE(CastsShadow(cube)) << "carried, its shadow would fall off the board";
      Release();

      EXPECT_EQ(PlaysOf("Wrong"), 1);
      // The cube can't be picked up while it travels back. The 0.25 s stepped next is enough for
      // the return to end.
      EXPECT_FALSE(DragOf(cube).isInteractable);
      harness->StepSeconds(0.25f);
      ExpectBackInSlot(slot);
    }
    EXPECT_EQ(Grid().Round().movementCount, Grid().Round().movementCountUsed);
    EXPECT_EQ(BoardText(), board);
    // The list still has one slot per move, so no refused tap used up a slot.
    EXPECT_EQ(static_cast<int>(Grid().startingBlockAreaObjList.size()), Grid().Round().movementCount);
  }
}

TEST_F(DragableControllerTest, GuideLineAndGhostFollowWhatIsUnderTheCube) {
  BootLevels({kRow});
  engine::GameObject& cube = *TrayCube(0);
  game::DragableController& drag = DragOf(cube);
  const glm::vec4 green{0, 1, 0, 1};
  const glm::vec4 redStart{233 / 255.0f, 58 / 255.0f, 56 / 255.0f, 1};
  const glm::vec4 redEnd{154 / 255.0f, 57 / 255.0f, 56 / 255.0f, 1};
  struct Step {
    const char* what;
    glm::vec3 goal;
    bool available;
    engine::GameObject* target;
  };
  Press(0);
  // Allowed and refused places alternate, so each step has to undo the state left by the one
  // before: a ghost or target kept from tile 3 would show up over the owned tile.
  const Step steps[] = {
      {"empty tile", TileCentre(3, 0), true, &Tile(3, 0).Owner()},
      {"owned tile", TileCentre(1, 0), false, nullptr},
      {"another empty tile", TileCentre(0, 0), true, &Tile(0, 0).Owner()},
      {"the floor beside the board", TileCentre(4, 0) + glm::vec3(2.5f, 0, 0), false, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    harness->PointerMove(PointerOver(drag, s.goal));
    harness->Step();
    EXPECT_NEAR(cube.GetTransform().Position().x, s.goal.x, 1e-3f);
    EXPECT_TRUE(drag.lineRenderer->Enabled());
    // The line starts at the cube itself and ends at the same x as the goal, so it hangs straight
    // down in that direction.
    EXPECT_EQ(drag.lineRenderer->positions[0], cube.GetTransform().Position());
    EXPECT_NEAR(drag.lineRenderer->positions[1].x, s.goal.x, 1e-3f);
    EXPECT_EQ(drag.lineRenderer->startColor, s.available ? green : redStart);
    EXPECT_EQ(drag.lineRenderer->endColor, s.available ? green : redEnd);
    EXPECT_EQ(drag.tempGhostObject->ActiveSelf(), s.available);
    if (s.available) {
      // The ghost floats 0.2 above the centre of the tile.
      EXPECT_EQ(drag.tempGhostObject->GetTransform().Position(), s.goal + glm::vec3(0, 0.2f, 0));
    }
    EXPECT_EQ(drag.targetObject, s.target);
  }
  // The last place visited was the floor, which cleared the target, so this release is refused.
  Release();
  EXPECT_EQ(PlaysOf("Wrong"), 1);
}

TEST_F(DragableControllerTest, ReleaseOverAnOwnedTileChangesNothing) {
  BootLevels({kRow});
  Press(0);
  // Passing over the empty tile 3 first sets a target. The owned tile must then clear it, or the
  // release would drop the cube on tile 3.
  HoldOver(DragOf(*TrayCube(0)), 3, 0);
  HoldOver(DragOf(*TrayCube(0)), 1, 0);
  Release();
  harness->StepSeconds(0.25f);

  ExpectBackInSlot(0);
  EXPECT_EQ(PlaysOf("Wrong"), 1);
  EXPECT_EQ(PlaysOf("BlockOpen"), 0);
  EXPECT_EQ(BoardText(), ". R4 . . .");
  EXPECT_EQ(Tile(1, 0).GetTransform().ChildCount(), 1);  // still only the red cube
  EXPECT_EQ(Grid().Round().movementCount, 2);
  EXPECT_FALSE(UsedMarkShown(0));
}

TEST_F(DragableControllerTest, ReleaseWhereTheRayMissesDropsOnTheLastAvailableTile) {
  BootLevels({kRow});
  engine::GameObject& cube = *TrayCube(1);
  Press(1);
  // This makes tile 3 the last available target. Unlike an owned tile or the floor, which clear
  // the target, a ray that hits nothing leaves it as it was.
  HoldOver(DragOf(cube), 3, 0);
  // In one frame the cube is carried far past the floor's edge: the ray finds nothing.
  harness->PointerMove(PointerOver(DragOf(cube), TileCentre(3, 0) + glm::vec3(200, 0, 0)));
  harness->Step();
  // Makes sure that the cube really left the floor behind; otherwise the release below would test
  // an ordinary refusal.
  ASSERT_GT(cube.GetTransform().Position().x, 100.0f);
  Release();

  EXPECT_TRUE(DragOf(cube).isPlaced);
  EXPECT_EQ(cube.GetTransform().Parent(), &Tile(3, 0).GetTransform());
  EXPECT_EQ(BoardText(), ". R4 . Y3 .");
  EXPECT_EQ(PlaysOf("Wrong"), 0);
  EXPECT_EQ(PlaysOf("BlockOpen"), 1);
  // The drop is accepted at once, but the cube needs this time to settle at its final height and
  // scale.
  harness->StepSeconds(0.35f);
  EXPECT_EQ(cube.GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(cube.GetTransform().LocalScale(), glm::vec3(1, 2.5f, 1));
}

TEST_F(DragableControllerTest, PressDuringTheReturnStartsNoDrag) {
  BootLevels({kRow});
  engine::GameObject& cube = *TrayCube(0);
  Press(0);
  HoldOver(DragOf(cube), 1, 0);
  Release();
  // Three frames put the cube partway through its return, while it is still not interactable.
  harness->Step(3);
  ASSERT_FALSE(DragOf(cube).isInteractable);

  // Press the cube where it is on its way back, and carry the pointer over an empty tile.
  harness->PointerDown(PressPointOf(cube));
  harness->Step();
  glm::vec2 overEmpty = PointerOver(DragOf(cube), TileCentre(3, 0));
  harness->PointerMove(overEmpty);
  harness->Step(2);
  // A cube that followed the pointer would be carried up to the row of the tile. Staying more than
  // 1 short of it in z shows that the press did not take hold.
  EXPECT_LT(cube.GetTransform().Position().z, TileCentre(3, 0).z - 1.0f);
  Release();

  // The first release gave one refusal sound, and the press and release made during the return add
  // one more.
  EXPECT_EQ(PlaysOf("Wrong"), 2);
  harness->StepSeconds(0.25f);
  ExpectBackInSlot(0);
  EXPECT_EQ(BoardText(), ". R4 . . .");
  EXPECT_EQ(Grid().Round().movementCount, 2);
}

TEST_F(DragableControllerTest, PlacedCubeIgnoresLaterPresses) {
  BootLevels({kRow});
  engine::GameObject& placed = *TrayCube(0);
  Drop(0, 4, 0);
  harness->StepSeconds(0.4f);
  ASSERT_EQ(BoardText(), ". R4 . . Y2");
  // An accepted drop takes its slot off the list, so only slot 1 is left.
  EXPECT_EQ(Grid().startingBlockAreaObjList, (std::vector<engine::GameObject*>{&Slot(1)}));

  harness->PointerDown(PressPointOf(placed));
  harness->Step();
  // Tile 2 is empty and would accept a drop, so a placed cube that could still be dragged would
  // end up there.
  harness->PointerMove(ScreenOf(TileCentre(2, 0)));
  harness->Step(3);
  Release();
  harness->StepSeconds(0.3f);

  EXPECT_EQ(placed.GetTransform().Parent(), &Tile(4, 0).GetTransform());
  EXPECT_EQ(placed.GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0));
  EXPECT_TRUE(CastsShadow(placed)) << "on its tile it casts a shadow again";
  EXPECT_EQ(BoardText(), ". R4 . . Y2");
  EXPECT_EQ(Grid().Round().movementCount, 1);
  // Pressing a placed cube is ignored without a sound, unlike a press on a cube that is still
  // returning.
  EXPECT_EQ(PlaysOf("Wrong"), 0);
}

TEST_F(DragableControllerTest, APressOnAWindowOverTheTrayPicksUpNoCube) {
  struct Window {
    const char* open;
    const char* close;
  };
  // A failed ASSERT inside the lambda leaves only the lambda, so callers check HasFatalFailure
  // after each tap. The 0.6 s gives the window time to open or close before the next press.
  auto tap = [this](const char* name) {
    engine::GameObject* o = game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), name);
    ASSERT_NE(o, nullptr) << name;
    harness->Tap(game::ScriptRunner::CentreOf(*o));
    harness->StepSeconds(0.6f);
  };
  for (const Window& w : {Window{"settingsButton", "exitButton"}, Window{"shopButton", "exitButton"}}) {
    SCOPED_TRACE(w.open);
    BootLevels({kRow});
    tap(w.open);
    if (HasFatalFailure()) return;
    engine::GameObject& cube = *TrayCube(0);
    // The same path with no window open would drop the cube on tile 4, as the last part of this
    // test shows.
    harness->PointerDown(PressPointOf(cube));
    harness->Step();
    harness->PointerMove(ScreenOf(TileCentre(4, 0)));
    harness->Step(3);
    Release();
    harness->StepSeconds(0.4f);
    EXPECT_EQ(BoardText(), ". R4 . . .");
    EXPECT_EQ(cube.GetTransform().LocalPosition(), glm::vec3(0.0f)) << "the cube was lifted through the window";
    // No refusal sound either, so no drag was started and then turned down.
    EXPECT_EQ(PlaysOf("Wrong"), 0);

    tap(w.close);
    if (HasFatalFailure()) return;
    Drop(0, 4, 0);
    harness->StepSeconds(0.4f);
    EXPECT_EQ(BoardText(), ". R4 . . Y2") << "the tray takes presses again once the window is closed";
  }
}

TEST_F(DragableControllerTest, APressTakenAwayOverAnEmptyTileSendsTheCubeBack) {
  // A touch the system cancels (a gesture, a call) is no drop, wherever the cube hangs.
  BootLevels({kRow});
  Press(0);
  engine::GameObject& cube = *TrayCube(0);
  HoldOver(DragOf(cube), 4, 0);
  // With this target set, a normal release would place the cube, so the cancel alone makes the
  // difference.
  ASSERT_EQ(DragOf(cube).targetObject, &Tile(4, 0).Owner());
  harness->PointerCancel();
  harness->Step();
  harness->StepSeconds(0.25f);
  ExpectBackInSlot(0);
  EXPECT_EQ(BoardText(), ". R4 . . .");
  EXPECT_EQ(Grid().Round().movementCount, 2);
  // The cancelled drag must leave nothing behind: the same cube goes to the same tile on the next
  // try.
  Drop(0, 4, 0);
  EXPECT_EQ(BoardText(), ". R4 . . Y2") << "the next drag drops as usual";
}

}  // namespace
