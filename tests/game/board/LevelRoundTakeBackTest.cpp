// Taking a drop back is a round operation: the round's board, sources and
// moves are as if the drop had never been made, and it is refused whenever
// it could not be undone cleanly.
#include "game/board/LevelRound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

std::vector<TileSetup> Board() {
  std::vector<TileSetup> tiles;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) tiles.push_back({{x, y}, x == 0 && y == 0 ? BlockType::RedEnemy : BlockType::Null, 3});
  return tiles;
}

struct Picture {
  std::vector<int> owners, weights, sources;
  int movesLeft;
  bool operator==(const Picture&) const = default;
};

Picture Of(const LevelRound& r) {
  Picture p{{}, {}, {r.Sources().begin(), r.Sources().end()}, r.movementCount};
  for (int i = 0; i < r.State().TileCount(); ++i) {
    p.owners.push_back(static_cast<int>(r.OwnerOf(i)));
    p.weights.push_back(r.WeightOf(i));
  }
  return p;
}

struct Round : LevelRound {
  explicit Round(int moves) {
    std::string error;
    Reset(Board(), error);
    movementCount = movementCountUsed = moves;
  }
  void Drop(int tile, int weight) {
    ASSERT_TRUE(Place(tile, weight));
    AfterPlacement();
  }
};

TEST(LevelRoundTakeBack, PlaceUndoThenTwoDropsIsTheTwoDropsAlone) {
  Round plain(2), undone(2);
  std::vector<int> freed;
  undone.OnTakenBack.Subscribe([&freed](int tile, int weight, int move) { freed = {tile, weight, move}; });
  const Picture start = Of(undone);
  undone.Drop(5, 1);
  ASSERT_TRUE(undone.CanTakeBack());
  ASSERT_TRUE(undone.TakeBack());
  EXPECT_EQ(freed, (std::vector<int>{5, 1, 0}));
  EXPECT_EQ(Of(undone), start);
  EXPECT_TRUE(undone.Placements().empty());
  for (Round* r : {&plain, &undone}) {
    r->Drop(3, 1);
    r->Drop(6, 2);
  }
  EXPECT_NE(undone.CurrentPhase(), LevelRound::Phase::Placing);
  EXPECT_EQ(Of(undone), Of(plain));
}

TEST(LevelRoundTakeBack, RefusedWhenItCannotBeUndoneCleanly) {
  struct Case {
    const char* what;
    int moves;
    void (*play)(Round&);
  };
  const Case cases[] = {
      {"nothing dropped", 2, [](Round&) {}},
      {"the drop still bouncing", 2, [](Round& r) { ASSERT_TRUE(r.Place(2, 1)); }},
      {"a second drop bouncing", 3,
       [](Round& r) {
         r.Drop(2, 1);
         ASSERT_TRUE(r.Place(3, 1));
       }},
      {"the spread started", 1, [](Round& r) { r.Drop(2, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Round r(c.moves);
    c.play(r);
    const Picture before = Of(r);
    EXPECT_FALSE(r.CanTakeBack());
    EXPECT_FALSE(r.TakeBack());
    EXPECT_EQ(Of(r), before);
  }
}

}  // namespace
}  // namespace game
