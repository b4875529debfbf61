#include "game/core/GameManager.h"

#include "engine/app/Runtime.h"

namespace game {
namespace {

engine::Preferences& Store() { return engine::Runtime::Get().Prefs(); }

int GetChecked(const char* key, int missing) { return Store().HasKey(key) ? Store().GetInt(key) : missing; }

void SeedIfMissing(const char* key, int value) {
  if (!Store().HasKey(key)) Store().SetInt(key, value);
}

constexpr const char* kLevelKey = "level";
constexpr const char* kTotalCoinKey = "totalCoin";
constexpr const char* kRandomLevelKey = "randomLevel";
constexpr const char* kVibrationKey = "vibration";
constexpr const char* kSoundKey = "soundLevel";
constexpr const char* kTutorialKey = "tutorial";
constexpr const char* kFirstStartKey = "firstStart";
constexpr const char* kColorIndexKey = "colorIndex";

}  // namespace

int GameManager::Level() { return GetChecked(kLevelKey, 1); }
void GameManager::SetLevel(int value) {
  Store().SetInt(kLevelKey, value);
}

int GameManager::TotalCoin() { return GetChecked(kTotalCoinKey, 0); }
void GameManager::SetTotalCoin(int value) {
  Store().SetInt(kTotalCoinKey, value);
}

int GameManager::RandomLevel() { return GetChecked(kRandomLevelKey, 1); }
void GameManager::SetRandomLevel(int value) {
  Store().SetInt(kRandomLevelKey, value);
}

int GameManager::Vibration() { return GetChecked(kVibrationKey, 1); }
void GameManager::SetVibration(int value) {
  Store().SetInt(kVibrationKey, value);
}

int GameManager::Sound() { return Store().GetInt(kSoundKey); }
void GameManager::SetSound(int value) {
  Store().SetInt(kSoundKey, value);
}

int GameManager::Tutorial() { return Store().GetInt(kTutorialKey); }
void GameManager::SetTutorial(int value) {
  Store().SetInt(kTutorialKey, value);
}

int GameManager::FirstStart() { return GetChecked(kFirstStartKey, 0); }
void GameManager::SetFirstStart(int value) {
  Store().SetInt(kFirstStartKey, value);
}

int GameManager::ColorIndex() { return GetChecked(kColorIndexKey, 0); }
void GameManager::SetColorIndex(int value) {
  Store().SetInt(kColorIndexKey, value);
}

void GameManager::Awake() {
  if (instance) {
    engine::Destroy(Owner());
  } else {
    instance = this;
    engine::DontDestroyOnLoad(Owner());
  }
  SeedIfMissing(kLevelKey, 1);
  SeedIfMissing(kVibrationKey, 1);
  SeedIfMissing(kSoundKey, 1);
  SeedIfMissing(kTutorialKey, 1);
  SeedIfMissing(kFirstStartKey, 0);
  SeedIfMissing(kColorIndexKey, 0);
  SeedIfMissing(kTotalCoinKey, 0);
}

}  // namespace game
