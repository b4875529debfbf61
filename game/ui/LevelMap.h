#pragma once
// The map of levels: the list's chapters, a few to a page, each level a button
// with its best stars. Levels past the player's are locked; a beaten one is
// replayed (the stored level and random pick stay as they are); the current
// level is one press away. Reads progress when it opens; holds none.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/StarRow.h"

namespace game {

class LevelMap : public engine::Behaviour {
 public:
  static constexpr float kReloadDelaySeconds = 0.15f;  // the press is seen before the scene goes
  static constexpr glm::vec4 kBeatenFace{0.30f, 0.58f, 1.0f, 1.0f};
  static constexpr glm::vec4 kCurrentFace{1.0f, 0.72f, 0.18f, 1.0f};
  static constexpr glm::vec4 kLockedFace{0.70f, 0.74f, 0.82f, 1.0f};

  enum class LevelState { Locked, Current, Beaten };

  // One level's button and what it shows.
  struct LevelView {
    int level = 0;  // 1 on
    engine::Button* button = nullptr;
    engine::Image* face = nullptr;
    engine::GameObject* number = nullptr;
    engine::GameObject* lock = nullptr;
    StarRow* stars = nullptr;
  };

  static inline engine::Ref<LevelMap> instance;

  // Handed in when the screen is built.
  engine::GameObject* screen = nullptr;
  std::vector<engine::GameObject*> pages;
  std::vector<int> firstLevelOfPage;  // 1 on, one per page
  // By level - 1; a page's views are filled when it is first shown (a view
  // with level 0 is not built yet), so a scene whose map stays shut builds none.
  std::vector<LevelView> levels;
  std::function<void(LevelMap&, int page)> buildPage;
  engine::Button* prevButton = nullptr;
  engine::Button* nextButton = nullptr;
  engine::Button* playButton = nullptr;
  engine::Text* playCaption = nullptr;
  engine::Text* pageText = nullptr;

  void Awake() override { instance = this; }
  void Start() override;

  void Open();
  void Close();
  bool IsOpen() const;
  void ShowPage(int page);
  void NextPage() { ShowPage(page_ + 1); }
  void PrevPage() { ShowPage(page_ - 1); }
  int Page() const { return page_; }
  // Replays a beaten level, goes on with the current one; a locked one does nothing.
  void PressLevel(int level);
  void PlayCurrent();

  // What the map shows for a level, from the stored progress.
  static LevelState StateOf(int level);
  int PageOf(int level) const;

 private:
  void Refresh();
  void Leave(int replayLevel);
  engine::Routine Reload();
  int page_ = 0;
  bool leaving_ = false;
  std::vector<bool> built_;
};

}  // namespace game
