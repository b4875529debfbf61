#pragma once
// A scene that shows the renderer and the UI toolkit together: a board of
// numbered cubes of many heights, a guide line, a button, a rich label with
// an inline sprite and a confetti burst. Reached with --showcase; the render
// tests draw it.
namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

class ShowcaseScene {
 public:
  static constexpr int kIndex = 2;
  static constexpr int kColumns = 6;
  static constexpr int kRows = 6;

  static void Register(engine::SceneManager& scenes);
  static void Build(engine::World& world);
};

}  // namespace game
