#include "game/ui/LevelMap.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/LevelChoice.h"
#include "game/core/LevelManager.h"

namespace game {

void LevelMap::Start() {
  if (screen) screen->SetActive(false);
  // A replay's card reloads into the map.
  if (LevelChoice::TakeOpenMap()) Open();
}

LevelMap::LevelState LevelMap::StateOf(int level) {
  int current = GameManager::Level();
  if (level < current) return LevelState::Beaten;
  return level == current ? LevelState::Current : LevelState::Locked;
}

int LevelMap::PageOf(int level) const {
  int page = 0;
  for (int p = 0; p < static_cast<int>(firstLevelOfPage.size()); ++p)
    if (level >= firstLevelOfPage[static_cast<size_t>(p)]) page = p;
  return page;
}

void LevelMap::Open() {
  if (!screen) return;
  leaving_ = false;
  Refresh();
  screen->SetActive(true);
  int current = std::min(GameManager::Level(), static_cast<int>(levels.size()));
  ShowPage(PageOf(current));
}

void LevelMap::Close() {
  if (screen) screen->SetActive(false);
}

bool LevelMap::IsOpen() const { return screen && screen->ActiveSelf(); }

void LevelMap::ShowPage(int page) {
  if (pages.empty()) return;
  page_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
  built_.resize(pages.size(), false);
  if (!built_[static_cast<size_t>(page_)] && buildPage) {
    built_[static_cast<size_t>(page_)] = true;
    buildPage(*this, page_);
    Refresh();
  }
  for (int p = 0; p < static_cast<int>(pages.size()); ++p) pages[static_cast<size_t>(p)]->SetActive(p == page_);
  if (prevButton) prevButton->SetInteractable(page_ > 0);
  if (nextButton) nextButton->SetInteractable(page_ + 1 < static_cast<int>(pages.size()));
  if (pageText) pageText->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages.size()));
}

void LevelMap::Refresh() {
  for (LevelView& v : levels) {
    if (v.level == 0) continue;  // on a page not shown yet
    LevelState state = StateOf(v.level);
    if (v.button) v.button->SetInteractable(state != LevelState::Locked);
    if (v.face)
      v.face->color = state == LevelState::Beaten    ? kBeatenFace
                      : state == LevelState::Current ? kCurrentFace
                                                     : kLockedFace;
    if (v.number) v.number->SetActive(state != LevelState::Locked);
    if (v.lock) v.lock->SetActive(state == LevelState::Locked);
    if (v.stars) {
      v.stars->Owner().SetActive(state != LevelState::Locked);
      v.stars->Show(GameManager::BestStars(v.level));
    }
  }
  if (playCaption) playCaption->SetText("PLAY LEVEL " + std::to_string(GameManager::Level()));
}

void LevelMap::PressLevel(int level) {
  if (leaving_) return;
  switch (StateOf(level)) {
    case LevelState::Locked: return;
    case LevelState::Current: PlayCurrent(); return;
    case LevelState::Beaten: Leave(level); return;
  }
}

void LevelMap::PlayCurrent() {
  if (leaving_) return;
  // Already on it (the map opens only before the first drag): just close.
  LevelManager* lm = LevelManager::instance.Get();
  if (lm && !lm->IsReplay() && lm->PlayingLevel() == GameManager::Level()) {
    Close();
    return;
  }
  Leave(0);
}

void LevelMap::Leave(int replayLevel) {
  leaving_ = true;
  if (replayLevel > 0)
    LevelChoice::ChooseReplay(replayLevel);
  else
    LevelChoice::ChooseCurrent();
  StartRoutine(Reload());
}

engine::Routine LevelMap::Reload() {
  co_await engine::WaitForSeconds{kReloadDelaySeconds};
  engine::LoadScene(engine::ActiveSceneIndex());
}

}  // namespace game
