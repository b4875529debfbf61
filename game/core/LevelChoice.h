#pragma once
// Which level the next game scene builds: the player's current level, or a
// beaten level picked on the map to replay. Held in memory only, across scene
// reloads: a replay never touches the stored level or random pick, and a run
// that ends mid-replay starts again on the current level. Also whether the
// next scene opens on the map (a replay's card returns there).
namespace game {

class LevelChoice {
 public:
  // A replay win pays this share of the score (what a loss of the current
  // level pays) and only when it beats the level's best stars; otherwise,
  // and for a replay loss, nothing. A level can so pay at most three times
  // over its life: replays are a bonus for doing better, never a farm.
  static constexpr float kReplayShare = 0.25f;

  // The level being replayed, or 0 when the current level is played.
  static int Replay() { return replay_; }
  static bool Replaying() { return replay_ > 0; }
  static void ChooseReplay(int level) { replay_ = level > 0 ? level : 0; }
  static void ChooseCurrent() { replay_ = 0; }

  // Asked for by whoever reloads into the map; taken (and cleared) by the map.
  static void OpenMapNext() { openMap_ = true; }
  static bool TakeOpenMap();

  // What a replay win pays, given its stars and the level's best before it.
  static int ReplayPay(int score, int stars, int bestBefore);

  // A new run plays the current level.
  static void Reset();

 private:
  static inline int replay_ = 0;
  static inline bool openMap_ = false;
};

}  // namespace game
