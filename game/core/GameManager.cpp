#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/core/LevelChoice.h"
#include "game/core/SaveStatus.h"

namespace game {
namespace {

engine::Preferences& Store() { return engine::Runtime::Get().Prefs(); }

int GetChecked(const char* key, int missing) { return Store().HasKey(key) ? Store().GetInt(key) : missing; }

// Keys already reported as out of range this run.
std::set<std::string>& Reported() {
  static std::set<std::string> keys;
  return keys;
}

// Tutorial and FirstStart are left alone: the game already reads any value
// other than 1 (tutorial) or 0 (first start) as the switch's other state.
int InRange(const char* key, int value, int low, int high, int fallback) {
  if (value >= low && value <= high) return value;
  if (Reported().insert(key).second)
    engine::Log::Warning("Preferences: '" + std::string(key) + "' holds " + std::to_string(value) + ", outside " +
                         std::to_string(low) + ".." + (high == INT_MAX ? std::string() : std::to_string(high)) +
                         "; reading it as " + std::to_string(fallback) + " until it is next saved");
  return fallback;
}

constexpr const char* kLevelKey = "level";
constexpr const char* kTotalCoinKey = "totalCoin";
constexpr const char* kRandomLevelKey = "randomLevel";
constexpr const char* kVibrationKey = "vibration";
constexpr const char* kSoundKey = "soundLevel";
constexpr const char* kTutorialKey = "tutorial";
constexpr const char* kFirstStartKey = "firstStart";
constexpr const char* kColorIndexKey = "colorIndex";
constexpr const char* kColorBlindKey = "colorBlind";
constexpr const char* kToolNotesKey = "toolNotes";
// The slot + 1 of an item paid for and not yet in its file; 0 for none.
constexpr const char* kOwedSkinKey = "owedSkin";
constexpr const char* kOwedThemeKey = "owedTheme";
// "stars" and the level number: the best stars won on that level.
constexpr const char* kStarsKeyPrefix = "stars";
constexpr int kMaxStars = 3;
std::string StarsKey(int level) { return kStarsKeyPrefix + std::to_string(level); }

const char* OwedKey(GameManager::ShopItem item) {
  return item == GameManager::ShopItem::Skin ? kOwedSkinKey : kOwedThemeKey;
}

}  // namespace

int GameManager::Level() { return InRange(kLevelKey, GetChecked(kLevelKey, 1), 1, INT_MAX, 1); }
void GameManager::SetLevel(int value) { Store().SetInt(kLevelKey, value); }

int GameManager::TotalCoin() { return InRange(kTotalCoinKey, GetChecked(kTotalCoinKey, 0), 0, INT_MAX, 0); }
void GameManager::SetTotalCoin(int value) { Store().SetInt(kTotalCoinKey, value); }

int GameManager::RandomLevel() { return GetChecked(kRandomLevelKey, 1); }
void GameManager::SetRandomLevel(int value) { Store().SetInt(kRandomLevelKey, value); }

// The switches are not mapped back into range: anything but 1 reads as off
// where they are used, and the settings window stores 1 at the next press.
int GameManager::Vibration() { return GetChecked(kVibrationKey, 1); }
void GameManager::SetVibration(int value) { Store().SetInt(kVibrationKey, value); }

// Also the one-shot volume factor, so a stored 999 would be deafening.
int GameManager::Sound() { return Store().GetInt(kSoundKey); }
void GameManager::SetSound(int value) { Store().SetInt(kSoundKey, value); }

int GameManager::Tutorial() { return Store().GetInt(kTutorialKey); }
void GameManager::SetTutorial(int value) { Store().SetInt(kTutorialKey, value); }

int GameManager::FirstStart() { return GetChecked(kFirstStartKey, 0); }
void GameManager::SetFirstStart(int value) { Store().SetInt(kFirstStartKey, value); }

int GameManager::ColorIndex() { return InRange(kColorIndexKey, GetChecked(kColorIndexKey, 0), 0, kColorCount - 1, 0); }
void GameManager::SetColorIndex(int value) { Store().SetInt(kColorIndexKey, value); }

int GameManager::ColorBlind() { return GetChecked(kColorBlindKey, 0); }
void GameManager::SetColorBlind(int value) { Store().SetInt(kColorBlindKey, value); }

int GameManager::ToolNotes() { return GetChecked(kToolNotesKey, 0); }
void GameManager::SetToolNotes(int value) { Store().SetInt(kToolNotesKey, value); }

int GameManager::BestStars(int level) {
  if (level < 1) return 0;
  const std::string key = StarsKey(level);
  return InRange(key.c_str(), GetChecked(key.c_str(), 0), 0, kMaxStars, 0);
}

void GameManager::SetWinProgress(int totalCoinValue, int levelValue, int randomLevelValue, int starLevel, int stars) {
  std::vector<engine::Preferences::Entry> entries = {
      {kTotalCoinKey, totalCoinValue}, {kLevelKey, levelValue}, {kRandomLevelKey, randomLevelValue}};
  // Written only when it is a new best: a worse win never lowers it.
  const std::string key = StarsKey(starLevel);
  if (starLevel >= 1 && stars > BestStars(starLevel)) entries.emplace_back(key, std::min(stars, kMaxStars));
  Store().SetInts(entries);
}

void GameManager::SetReplayWin(int totalCoinValue, int starLevel, int stars) {
  std::vector<engine::Preferences::Entry> entries = {{kTotalCoinKey, totalCoinValue}};
  const std::string key = StarsKey(starLevel);
  if (starLevel >= 1 && stars > BestStars(starLevel)) entries.emplace_back(key, std::min(stars, kMaxStars));
  Store().SetInts(entries);
}

bool GameManager::SetPurchase(ShopItem item, int totalCoinValue, int index) {
  return Store().Commit({{kTotalCoinKey, totalCoinValue}, {OwedKey(item), index + 1}});
}

int GameManager::Owed(ShopItem item) { return Store().GetInt(OwedKey(item)) - 1; }

void GameManager::ClearOwed(ShopItem item) {
  if (Store().GetInt(OwedKey(item)) != 0) Store().SetInt(OwedKey(item), 0);
}

// The log has the details; the player gets one line of what it means for them.
void GameManager::TellThePlayer() {
  SaveStatus::Reset();
  Store().OnSaveFailed([](const std::string& why) { SaveStatus::Report("Progress could not be saved: " + why + "."); });
  if (!Store().Loaded())
    SaveStatus::Report("Your saved progress could not be read. Playing on defaults; your saves are left as they were.");
  else if (!Store().Saved())
    SaveStatus::Report("Progress cannot be saved on this run: the save folder cannot be written.");
}

void GameManager::Awake() {
  if (instance) {
    engine::Destroy(Owner());
  } else {
    instance = this;
    Reported().clear();    // a new run (or test) reports its own store
    LevelChoice::Reset();  // a new run starts on the player's own level
    engine::DontDestroyOnLoad(Owner());
    TellThePlayer();
  }
  // The missing keys in one commit: a first start killed half-way seeds no half.
  const engine::Preferences::Entry seeds[] = {{kLevelKey, 1},    {kVibrationKey, 1},  {kSoundKey, 1},
                                              {kTutorialKey, 1}, {kFirstStartKey, 0}, {kColorIndexKey, 0},
                                              {kTotalCoinKey, 0}};
  std::vector<engine::Preferences::Entry> missing;
  for (const auto& seed : seeds)
    if (!Store().HasKey(seed.first)) missing.push_back(seed);
  if (!missing.empty()) Store().SetInts(missing);
}

}  // namespace game
