#include "game/core/LevelManager.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/LevelChoice.h"

namespace game {
namespace {
// The first templates are never drawn at random: they are the tutorial and the
// gentle start, not replay material.
constexpr int kFirstRandomTemplate = 10;
constexpr int kLastTutorialLevel = 3;
}  // namespace

void LevelManager::Awake() {
  gamestate = GameState::BeforeStart;
  instance = this;
  levelAsset = LevelAssetCreate::Load();
  offsetIndexX = GameManager::ColorIndex();
  colorBlind = GameManager::ColorBlind() == 1;
}

void LevelManager::Start() {
  if (pushThemeIndex && pushSkinIndex) {
    pushThemeIndex->Subscribe(*this, [this](int i) { ListenShopTheme(i); });
    pushSkinIndex->Subscribe(*this, [this](int i) { ListenShopSkin(i); });
    // The shop's pages announce the stored choices only when they start, which
    // may be before this subscription or long after; take them now so every
    // level shows them from its first frame.
    ListenShopTheme(SelectedIndexOf(levelAsset->themeInventory.container.itemList));
    offsetIndexY = SelectedIndexOf(levelAsset->skinInventory.container.itemList);
  } else {
    engine::Log::Warning("LevelManager: no shop panel in the scene; theme and skin stay as they are");
  }
  CreateLevel();
}

int LevelManager::TemplateIndexFor(int level, int n) {
  if (n <= 0) return -1;
  if (level >= 1 && level <= n) return level - 1;
  if (level < 1) return 0;  // a corrupt stored level still gets a board
  // Past the last template. With fewer than 11 templates the range from 10 is
  // empty, so the whole list is used instead.
  // A stored pick outside the list (a shorter list than when it was drawn, a
  // corrupt value) is drawn again rather than indexing past the end.
  int stored = GameManager::RandomLevel();
  if (stored == 0 || stored < 0 || stored >= n) {
    int low = n > kFirstRandomTemplate ? kFirstRandomTemplate : 0;
    stored = engine::Runtime::Get().Rand().Range(low, n);
    GameManager::SetRandomLevel(stored);
  }
  return stored;
}

void LevelManager::CreateLevel() {
  if (GameManager::Level() > kLastTutorialLevel && GameManager::Tutorial() == 1) GameManager::SetTutorial(0);
  int level = GameManager::Level();
  int n = static_cast<int>(levelAsset->levelTemplates.size());
  // A replay is only ever of a level of the list the player has passed.
  int replay = LevelChoice::Replay();
  replay_ = replay >= 1 && replay < level && replay <= n;
  if (!replay_) LevelChoice::ChooseCurrent();
  if (replay_) level = replay;
  playingLevel_ = level;
  int index = TemplateIndexFor(level, n);
  if (index < 0) {
    engine::Log::Error("LevelManager: the configuration has no level templates");
    return;
  }
  createdTemplate_ = index;
  starMargins_ = levelAsset->StarsOf(index);
  engine::Instantiate(levelAsset->levelTemplates[static_cast<size_t>(index)]);
  LevelAnalytics::ReportStarted(engine::Runtime::Get().GetAnalytics(), level);
}

int LevelManager::MapLevel() const {
  int n = static_cast<int>(levelAsset->levelTemplates.size());
  return playingLevel_ >= 1 && playingLevel_ <= n ? playingLevel_ : 0;
}

int LevelManager::TotalCoin() const { return GameManager::TotalCoin(); }

void LevelManager::SetTotalCoin(int value) {
  GameManager::SetTotalCoin(value);
  OnTotalCoinChange.Raise();
}

void LevelManager::Victory() { OnVictory.Raise(); }

void LevelManager::ListenShopTheme(int index) {
  const auto& textures = levelAsset->themeTexture;
  if (index < 0 || index >= static_cast<int>(textures.size())) {
    engine::Log::Warning("LevelManager: no theme texture " + std::to_string(index));
    return;
  }
  levelAsset->themeMat->SetTexture("_MainTex", textures[static_cast<size_t>(index)]);
}

void LevelManager::SetColorBlind(bool on) {
  colorBlind = on;
  GameManager::SetColorBlind(on ? 1 : 0);
  OnSkinChange.Raise();
}

void LevelManager::ListenShopSkin(int index) {
  offsetIndexY = index;
  OnSkinChange.Raise();
}

}  // namespace game
