#pragma once
// The hub of one level's scene: the global game state, the configuration
// asset, the coin balance with its change event, the player's end-of-level
// total, the colour indices that tint cubes, and the level it builds from the
// stored progress. One per game scene; reach it through `instance`.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/GameState.h"
#include "game/core/LevelAssetCreate.h"

namespace game {

class LevelManager : public engine::Behaviour {
 public:
  static inline engine::Ref<LevelManager> instance;
  static inline GameState gamestate = GameState::BeforeStart;

  std::shared_ptr<LevelAssetCreate> levelAsset;
  int totalScore = 0;
  int offsetIndexX = 4;
  int offsetIndexY = 2;
  // Game seconds from one ring of the spread to the next.
  static constexpr float kSpreadRingSeconds = 0.5f;
  float spreadMovementTime = kSpreadRingSeconds;
  bool colorBlind = false;  // owner symbols beside the numbers, from the stored switch
  engine::Event<> OnTotalCoinChange;
  // The skin changed: every cube shows it again.
  engine::Event<> OnSkinChange;
  // The level is won: the victory screen opens.
  engine::Event<> OnVictory;

  // Handed in when the scene is built: the shop's announcements of the theme
  // and skin in use, subscribed to before the level is made.
  engine::Event<int>* pushThemeIndex = nullptr;
  engine::Event<int>* pushSkinIndex = nullptr;

  void Awake() override;
  void Start() override;

  void CreateLevel();
  // The template index for a stored level number (and the random pick past the list).
  static int TemplateIndexFor(int level, int templateCount);

  int TotalCoin() const;
  void SetTotalCoin(int value);

  void Victory();
  void ListenShopTheme(int index);
  void ListenShopSkin(int index);
  // Stores the colour-blind switch and shows or hides every owner symbol.
  void SetColorBlind(bool on);

  // Where the last pick came from, for the tools and reports.
  int CreatedTemplateIndex() const { return createdTemplate_; }
  // The level number being played: the stored level, or the one replayed.
  int PlayingLevel() const { return playingLevel_; }
  bool IsReplay() const { return replay_; }
  // The level's place on the map (1 on), or 0 past the list's end.
  int MapLevel() const;
  // The margins the built board's stars are counted against.
  const StarThresholds& StarMargins() const { return starMargins_; }

 private:
  int createdTemplate_ = -1;
  int playingLevel_ = 1;
  bool replay_ = false;
  StarThresholds starMargins_;
};

}  // namespace game
