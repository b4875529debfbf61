#pragma once
// The player's progress and settings between runs: eight integers in the
// preferences store, read and written through static properties. One
// GameManager object survives scene loads; later copies remove themselves.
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

  void Awake() override;
};

}  // namespace game
