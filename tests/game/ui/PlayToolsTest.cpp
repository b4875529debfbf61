// The player's tools through the real scene: the hint (paid once, followed
// cube by cube it wins), undo (the round and every view as before the drop)
// and the tap that hurries the flood (same order, same pay, same saves).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioContinously.h"
#include "game/board/CubeLook.h"
#include "game/core/GameManager.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/input/TutorialHandGuide.h"
#include "game/rules/HintSearch.h"
#include "game/rules/LevelSolver.h"
#include "game/ui/HintPanel.h"
#include "game/ui/LosePanel.h"
#include "game/ui/MovePanel.h"
#include "game/ui/ToolNotes.h"
#include "game/ui/UndoPanel.h"
#include "game/ui/UpgradePanel.h"
#include "tests/game/Scenario.h"

namespace {

using game::HintPanel;
using game::UndoPanel;

std::string ShippedLevel(const std::string& file) {
  std::ifstream in(std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels" / file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two moves on a small board: red 3 in a corner, the player's cubes 1 and 2.
const char* kTwoMoves =
    "moves 2\nvalues 1 2 3\ngrid\n"
    ".  .  .  .\n"
    ".  R3 .  .\n"
    ".  .  .  .\n";

struct PlayTools : Scenario {
  // A returning player with coins; the first-time notes already seen unless asked.
  void Boot(const std::string& level, int coins, bool tutorial = false) {
    BootLevels({level}, Stored({{"totalCoin", coins}, {"toolNotes", 3}, {"tutorial", tutorial ? 1 : 0}}));
    harness->Prefs().ClearWrites();
  }
  template <class T>
  T& Only() {
    T* found = nullptr;
    harness->GetRuntime().GetWorld().ForEachBehaviour<T>([&found](T& t) {
      if (!t.Owner().IsDestroying()) found = &t;
    });
    EXPECT_NE(found, nullptr);
    return *found;
  }
  HintPanel& Hint() { return Only<HintPanel>(); }
  UndoPanel& Undo() { return Only<UndoPanel>(); }

  // The first tap, on the empty sky under the top bar.
  void StartPlay() {
    const glm::vec2 screen = engine::Camera::ScreenSize();
    harness->Tap({screen.x * 0.5f, screen.y * 0.72f});
    harness->Step();
    ASSERT_EQ(game::LevelManager::gamestate, game::GameState::Normal);
  }
  void Press(const engine::Button& button) {
    auto* rt = button.Owner().GetComponent<engine::RectTransform>();
    const glm::vec2 centre = (rt->RectMin() + rt->RectMax()) * 0.5f;
    const glm::vec3 at = rt->GetTransform().TransformPoint({centre, 0.0f});
    harness->Tap({at.x, at.y});
  }
  // Presses the hint and waits for its marker.
  std::optional<game::GridCoord> AskHint() {
    Press(*Hint().hintButton);
    harness->StepUntil([this] { return Hint().MarkedTile().has_value(); }, 10.0f);
    return Hint().MarkedTile();
  }
  // The lowest slot that still holds a cube.
  int NextSlot() {
    for (int s = 0; s < 3; ++s)
      if (TrayCube(s)) return s;
    return -1;
  }
  void Place(game::GridCoord tile) {
    Drop(NextSlot(), tile.x, tile.y);
    harness->StepSeconds(game::HeadlessPlay::kSettleSeconds);
  }
};

// ---------------------------------------------------------------- the hint

struct HintWinsOnLevel : PlayTools, ::testing::WithParamInterface<const char*> {};

TEST_P(HintWinsOnLevel, FollowedCubeByCubeThroughTheScene) {
  const int coins = 10000;
  Boot(ShippedLevel(GetParam()), coins);
  StartPlay();
  const int moves = Grid().Round().movementCount;
  for (int k = 0; k < moves; ++k) {
    SCOPED_TRACE("cube " + std::to_string(k));
    const auto tile = AskHint();
    ASSERT_TRUE(tile);
    Place(*tile);
    EXPECT_FALSE(Hint().MarkedTile()) << "the marker goes with the drop of its cube";
  }
  ASSERT_TRUE(PlayOut());
  EXPECT_EQ(Grid().Winner(), game::BlockType::Player);
  EXPECT_EQ(game::GameManager::TotalCoin(), coins - moves * Hint().Price());
}

// The hardest levels (fewest winning placements) of one and three moves, the
// two the play test named, and every two-move level.
INSTANTIATE_TEST_SUITE_P(Shipped, HintWinsOnLevel,
                         ::testing::Values("level60.txt", "level106.txt", "level107.txt", "level109.txt",
                                           "level100.txt", "level119.txt", "level120.txt", "level71.txt", "level72.txt",
                                           "level73.txt", "level74.txt", "level75.txt", "level76.txt", "level77.txt",
                                           "level78.txt", "level79.txt", "level80.txt", "level81.txt", "level82.txt",
                                           "level83.txt", "level84.txt", "level85.txt", "level86.txt", "level87.txt",
                                           "level88.txt", "level89.txt", "level90.txt"),
                         [](const auto& info) {
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_F(PlayTools, HintIsPaidOnceAndOnlyWithMoreCoinsThanItsPrice) {
  Boot(kTwoMoves, 0);
  const int price = Hint().Price();
  ASSERT_EQ(price, game::LevelAssetConfig::kDefaultHintPrice) << "the shipped configuration's price";
  for (auto [coins, affordable] : {std::pair{price, false}, {price + 1, true}}) {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    Boot(kTwoMoves, coins);
    EXPECT_FALSE(Hint().hintButton->Owner().ActiveInHierarchy()) << "not before the first tap";
    StartPlay();
    harness->Step();
    EXPECT_EQ(Hint().hintButton->Interactable(), affordable);
    EXPECT_EQ(Hint().hintButton->targetGraphic->sprite, affordable ? Hint().availableBG : Hint().disableBG);
    Press(*Hint().hintButton);
    harness->StepUntil([this] { return Hint().MarkedTile().has_value(); }, 5.0f);
    EXPECT_EQ(Hint().MarkedTile().has_value(), affordable);
    // A second press while the marker is up takes nothing.
    Press(*Hint().hintButton);
    harness->StepSeconds(0.5f);
    using Commit = std::vector<std::pair<std::string, int>>;
    const std::vector<Commit> expected =
        affordable ? std::vector<Commit>{{{"totalCoin", coins - price}}} : std::vector<Commit>{};
    EXPECT_EQ(harness->Prefs().Commits(), expected);
  }
}

TEST_F(PlayTools, HintMarkerIsListedWithItsTileAndFollowsChanges) {
  Boot(kTwoMoves, 1000);
  StartPlay();
  const auto tile = AskHint();
  ASSERT_TRUE(tile);
  const auto list = game::ScriptRunner::ListUi(harness->GetRuntime().GetWorld(), engine::Camera::ScreenSize());
  std::string text;
  for (const auto& o : list["objects"])
    if (o["name"] == "hintMarker") text = o["text"];
  EXPECT_EQ(text, std::to_string(tile->x) + "," + std::to_string(tile->y));
  // In the player's colour.
  const glm::vec4 player = game::CubeLook::Current(game::BlockType::Player).colour;
  const glm::vec4 shown = Hint().markerImage->color;
  EXPECT_EQ(glm::vec3(shown), glm::vec3(player));
  // Dropping another cube than the hinted one asks again, free of charge.
  const int coins = game::GameManager::TotalCoin();
  Drop(1, tile->x, tile->y);
  harness->StepSeconds(game::HeadlessPlay::kSettleSeconds);
  harness->StepUntil([this] { return Hint().MarkedTile().has_value(); }, 5.0f);
  ASSERT_TRUE(Hint().MarkedTile());
  EXPECT_NE(*Hint().MarkedTile(), *tile);
  EXPECT_EQ(game::GameManager::TotalCoin(), coins);
}

TEST_F(PlayTools, HintSeesBoughtUpgrades) {
  // The heavier tray bought before the first drop moves the best tile.
  const char* level = "moves 1\nvalues 3 1 1\ngrid\nR1 . P1 .\n";
  Boot(level, 10000);
  StartPlay();
  auto& upgrades = *game::UpgradePanel::instance;
  Press(*upgrades.addWeightButton);
  harness->Step();
  const auto tile = AskHint();
  ASSERT_TRUE(tile);
  const game::BoardState& board = Grid().Round().State();
  const auto expected = game::HintSearch::Solve(board, std::vector<std::int32_t>{4});
  const auto unbought = game::HintSearch::Solve(board, std::vector<std::int32_t>{3});
  ASSERT_TRUE(expected && unbought);
  ASSERT_NE(expected->tiles, unbought->tiles) << "the board must tell the two trays apart";
  EXPECT_EQ(*tile, expected->tiles.front());
  Place(*tile);
  ASSERT_TRUE(PlayOut());
  EXPECT_EQ(Grid().Winner(), game::BlockType::Player);
}

// ---------------------------------------------------------------- undo

struct RoundPicture {
  std::string board;
  int movesLeft = 0;
  std::size_t placements = 0;
  std::vector<int> trayWeights;
  std::vector<glm::vec3> trayPositions;
  std::vector<bool> trayDraggable;
  std::size_t filledSlots = 0;
  std::vector<bool> usedMarks;
  bool upgradesShown = false;
  bool addWeight = false, addCube = false;
  std::vector<float> upgradeAlphas;
  bool hand = false;
  bool operator==(const RoundPicture&) const = default;
};

void PrintTo(const RoundPicture& p, std::ostream* os) {
  *os << p.board << " moves " << p.movesLeft << " placements " << p.placements << " filled " << p.filledSlots
      << " upgrades " << p.upgradesShown << p.addWeight << p.addCube << " hand " << p.hand;
}

struct UndoTools : PlayTools {
  RoundPicture Picture() {
    RoundPicture p;
    p.board = BoardText();
    p.movesLeft = Grid().Round().movementCount;
    p.placements = Grid().Round().Placements().size();
    for (int s = 0; s < 2; ++s) {
      engine::GameObject* cube = TrayCube(s);
      p.trayWeights.push_back(cube ? DragOf(*cube).weight : -1);
      p.trayPositions.push_back(cube ? cube->GetTransform().Position() : glm::vec3(-1));
      p.trayDraggable.push_back(cube && DragOf(*cube).isInteractable && !DragOf(*cube).isPlaced);
    }
    p.filledSlots = Grid().startingBlockAreaObjList.size();
    for (engine::GameObject* mark : Only<game::MovePanel>().usedMarks) p.usedMarks.push_back(mark->ActiveSelf());
    auto& up = *game::UpgradePanel::instance;
    p.upgradesShown = up.bg->ActiveInHierarchy();
    p.addWeight = up.addWeightButton->Interactable();
    p.addCube = up.addCubeButton->Interactable();
    for (engine::Graphic* g : up.fadeGraphics) p.upgradeAlphas.push_back(g->color.a);
    p.hand = Only<game::TutorialHandGuide>().TutorialFinger() != nullptr;
    return p;
  }
};

TEST_F(UndoTools, TakesTheLastDropBackAsIfItNeverHappened) {
  Boot(kTwoMoves, 1000, /*tutorial=*/true);
  StartPlay();
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(Undo().undoButton->Interactable()) << "nothing to take back";
  const RoundPicture before = Picture();
  ASSERT_TRUE(before.hand && before.upgradesShown && before.addWeight);
  Place({0, 0});
  ASSERT_TRUE(Undo().undoButton->Interactable());
  ASSERT_NE(Picture(), before);
  Press(*Undo().undoButton);
  harness->StepSeconds(0.6f);  // past the upgrades' fade, which must not finish
  EXPECT_EQ(Picture(), before);
  EXPECT_FALSE(Undo().undoButton->Interactable());
  EXPECT_EQ(game::GameManager::TotalCoin(), 1000) << "undo is free";
}

TEST_F(UndoTools, PlaceUndoThenTwoDropsEndsAsTheTwoDropsAlone) {
  auto play = [this](bool withUndo) {
    Boot(kTwoMoves, 0);
    StartPlay();
    if (withUndo) {
      Place({3, 2});
      Press(*Undo().undoButton);
      harness->Step();
    }
    Place({0, 0});
    EXPECT_TRUE(Undo().undoButton->Interactable());
    Place({2, 0});
    EXPECT_FALSE(Undo().undoButton->Interactable()) << "not once the spread is under way";
    EXPECT_TRUE(PlayOut());
    return std::pair{BoardText(), Grid().Round().Result()->Margin()};
  };
  const auto plain = play(false);
  EXPECT_EQ(play(true), plain);
}

TEST_F(UndoTools, NotOnAOneMoveLevel) {
  Boot("moves 1\nvalues 2\ngrid\nR1 . .\n", 0);
  StartPlay();
  EXPECT_FALSE(Undo().undoButton->Owner().ActiveInHierarchy());
}

// ---------------------------------------------------------------- hurry

TEST_F(PlayTools, HurriedRoundPlaysPaysAndStoresAsAnUnhurriedOne) {
  struct Run {
    std::vector<std::pair<int, int>> captures;
    std::vector<std::vector<std::pair<std::string, int>>> commits;
    int framesToOutcome = 0;
    float fastest = 1.0f;
    float highestPitch = 0.0f;
  };
  const std::string level = ShippedLevel("level80.txt");
  const auto loaded = game::LevelLoader::Parse(level, "level80.txt");
  ASSERT_TRUE(loaded.level);
  // A winning placement from the level tool's solver, and one that loses.
  const game::SolveSummary solved = game::LevelSolver::Solve(*loaded.level);
  const std::vector<game::GridCoord> winning{solved.winningDrops[0].tile, solved.winningDrops[1].tile};
  std::vector<game::GridCoord> losing;
  {
    const game::BoardState start = loaded.level->MakeBoard();
    for (int a = 0; a < start.TileCount() && losing.empty(); ++a)
      for (int b = 0; b < start.TileCount() && losing.empty(); ++b) {
        if (a == b || !start.IsEmpty(a) || !start.IsEmpty(b)) continue;
        game::BoardState board = start;
        const std::vector<game::CubeDrop> drops{{0, start.Coord(a)}, {1, start.Coord(b)}};
        game::LevelSolver::Play(board, solved.cubes, drops);
        if (!game::Resolution::Of(board).PlayerWins()) losing = {start.Coord(a), start.Coord(b)};
      }
  }
  ASSERT_FALSE(losing.empty());

  auto play = [&](const std::vector<game::GridCoord>& tiles, bool hurry) {
    Run run;
    Boot(level, 0);
    StartPlay();
    Grid().Round().OnCaptured.Subscribe([&run](const game::LevelRound::Capture& c) {
      run.captures.push_back({c.source, c.target});
    });
    for (game::GridCoord t : tiles) Place(t);
    harness->StepUntil([this] { return Grid().SpreadStarted(); }, 2.0f);
    if (hurry) {
      harness->StepSeconds(0.2f);
      const glm::vec2 screen = engine::Camera::ScreenSize();
      harness->Tap({screen.x * 0.5f, screen.y * 0.72f});
    }
    auto* loop = game::AudioContinously::instance->GetComponent<engine::AudioSource>();
    harness->StepUntil(
        [&] {
          ++run.framesToOutcome;
          run.fastest = std::max(run.fastest, engine::Time::TimeScale());
          run.highestPitch = std::max(run.highestPitch, loop->Pitch());
          return Grid().Times().outcome >= 0;
        },
        30.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the result screens run at full speed";
    if (Grid().Winner() == game::BlockType::Player) {
      std::string error;
      EXPECT_TRUE(game::HeadlessPlay::Claim(*harness, error)) << error;
    } else {
      auto* button = game::LosePanel::instance ? game::LosePanel::instance->button : nullptr;
      EXPECT_TRUE(harness->StepUntil([&] { return button && button->Owner().ActiveInHierarchy(); }, 5.0f));
      if (button) Press(*button);
      harness->StepSeconds(1.0f);
    }
    run.commits = harness->Prefs().Commits();
    return run;
  };
  for (const auto& [what, tiles] : {std::pair{"a win", winning}, {"a loss", losing}}) {
    SCOPED_TRACE(what);
    const Run plain = play(tiles, false);
    const Run hurried = play(tiles, true);
    EXPECT_EQ(hurried.captures, plain.captures);
    EXPECT_EQ(hurried.commits, plain.commits);
    EXPECT_FALSE(plain.commits.empty());
    EXPECT_EQ(plain.fastest, 1.0f);
    EXPECT_EQ(hurried.fastest, game::AudioContinously::kHurrySpeed);
    EXPECT_LE(hurried.highestPitch, 1.0f) << "the loop's pitch follows the slow motion alone";
    EXPECT_LT(hurried.framesToOutcome, plain.framesToOutcome * 0.6);
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- first-time notes

TEST_F(PlayTools, EachNoteIsShownOnceWhereItsToolFirstAppears) {
  BootLevels({kTwoMoves}, Stored({{"totalCoin", 0}, {"tutorial", 0}}));
  auto& notes = Only<game::ToolNotes>();
  EXPECT_FALSE(notes.note->ActiveSelf()) << "not before the tools appear";
  StartPlay();
  harness->Step();
  ASSERT_TRUE(notes.note->ActiveSelf());
  EXPECT_NE(notes.noteText->GetText().find("HINT"), std::string::npos);
  EXPECT_EQ(game::GameManager::ToolNotes(), game::ToolNotes::kHintNote);
  Place({0, 0});  // the drag hides it; the first drop to take back brings undo's
  harness->Step();
  ASSERT_TRUE(notes.note->ActiveSelf());
  EXPECT_NE(notes.noteText->GetText().find("UNDO"), std::string::npos);
  EXPECT_EQ(game::GameManager::ToolNotes(), game::ToolNotes::kHintNote | game::ToolNotes::kUndoNote);
  harness->StepSeconds(game::ToolNotes::kShowSeconds + 0.5f);
  EXPECT_FALSE(notes.note->ActiveSelf());

  // A returning player who has seen both sees neither.
  Boot(kTwoMoves, 0);
  StartPlay();
  Place({0, 0});
  EXPECT_FALSE(Only<game::ToolNotes>().note->ActiveSelf());
}

}  // namespace
