#pragma once
// Lays out the level map: a card of chapter pages (three chapters a page, each
// level a button "LevelButtonN" with its stars or a lock), page arrows, the
// current level's play button and the close button, over a dim that keeps
// presses off the board. Hands LevelMap every part it drives.
namespace engine {
class Transform;
}

namespace game {

class LevelMap;

class MapScreen {
 public:
  static constexpr int kChaptersPerPage = 3;
  static LevelMap& Build(engine::Transform& root);
};

}  // namespace game
