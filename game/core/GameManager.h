#pragma once
// The player's progress and settings between runs: eight integers in the
// preferences store, read and written through static properties. A stored
// value outside its range (level below 1, negative coins, a colour outside the
// palette, a sound or vibration switch other than 0 and 1) is logged once and
// read as its seeded default; the store keeps it until that key is written.
// One GameManager object survives scene loads; later copies remove themselves.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameManager> instance;

  static int Level();
  static void SetLevel(int value);
  static int TotalCoin();
  static void SetTotalCoin(int value);
  static int RandomLevel();
  static void SetRandomLevel(int value);
  static int Vibration();
  static void SetVibration(int value);
  // Sound and Tutorial read their key without a presence test (0 when missing).
  static int Sound();
  static void SetSound(int value);
  static int Tutorial();
  static void SetTutorial(int value);
  static int FirstStart();
  static void SetFirstStart(int value);
  static int ColorIndex();
  static void SetColorIndex(int value);
  // Colour-blind play: 1 shows each owner's symbol; missing reads as 0.
  static int ColorBlind();
  static void SetColorBlind(int value);
  // The first-time notes on the play tools already shown, one bit each; missing reads as 0.
  static int ToolNotes();
  static void SetToolNotes(int value);

  // A claimed win: coins, the next level and a fresh random pick in one
  // commit, so a crash cannot pay the coins without moving the level on.
  // With a star level (1 on), the level's best stars are raised to `stars` in
  // the same commit.
  static void SetWinProgress(int totalCoinValue, int levelValue, int randomLevelValue, int starLevel = 0,
                             int stars = 0);
  // A replayed level won: its coins and its best stars in one commit; the
  // level and the random pick are left as they are.
  static void SetReplayWin(int totalCoinValue, int starLevel, int stars);
  // The most stars won on a level of the list (1 on), 0 to 3; 0 when never won
  // or never stored ("stars<N>").
  static int BestStars(int level);

  // What the shop sells; an item paid for but not yet in its inventory file
  // is owed, and the shop hands it over at its next chance.
  enum class ShopItem { Skin, Theme };
  // The price taken and the item owed, in one commit: false (nothing
  // changed) when it could not be saved.
  static bool SetPurchase(ShopItem item, int totalCoinValue, int index);
  // The owed item's slot, or -1.
  static int Owed(ShopItem item);
  static void ClearOwed(ShopItem item);

  static constexpr int kColorCount = 8;  // columns of the cube atlas

  void Awake() override;

 private:
  // Says on screen what the store could not do, now and for the rest of the run.
  void TellThePlayer();
};

}  // namespace game
