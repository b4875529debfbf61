#pragma once
// Which level the next game scene builds: the player's current level, or a
// beaten level picked on the map to replay. Held in memory only, across scene
// reloads: a replay never touches the stored level or random pick, and a run
// that ends mid-replay starts again on the current level. Also whether the
// next scene opens on the map (a replay's card returns there).
namespace game {

class LevelChoice {
 public:
  // A replay win pays this share of the score, as a loss pays on the current
  // level, and a replay loss pays nothing: an old board can never pay more
  // than trying the next one.
  static constexpr float kReplayShare = 0.25f;

  // The level being replayed, or 0 when the current level is played.
  static int Replay() { return replay_; }
  static bool Replaying() { return replay_ > 0; }
  static void ChooseReplay(int level) { replay_ = level > 0 ? level : 0; }
  static void ChooseCurrent() { replay_ = 0; }

  // Asked for by whoever reloads into the map; taken (and cleared) by the map.
  static void OpenMapNext() { openMap_ = true; }
  static bool TakeOpenMap();

  static int ReplayPay(int score);

  // A new run plays the current level.
  static void Reset();

 private:
  static inline int replay_ = 0;
  static inline bool openMap_ = false;
};

}  // namespace game
