#include "game/content/ShowcaseScene.h"

#include "engine/app/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/board/BeveledCube.h"
#include "game/board/Block.h"
#include "game/board/Extention.h"
#include "game/content/GameSprites.h"
#include "game/content/GameTemplates.h"
#include "game/content/LevelCamera.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/core/LevelAssetCreate.h"

namespace game {
namespace {

// Fires the confetti once the scene has settled, so a screenshot catches it mid-air.
class ConfettiOnStart : public engine::Behaviour {
 public:
  // Assigned right after AddComponent; Fire reads it 0.2 s after it starts, and with a null one
  // plays nothing.
  engine::ParticleSystem* burst = nullptr;
  void Start() override { StartRoutine(Fire()); }

 private:
  engine::Routine Fire() {
    co_await engine::WaitForSeconds{0.2f};
    if (burst) burst->Play();
  }
};

}  // namespace

void ShowcaseScene::Register(engine::SceneManager& scenes) {
  if (engine::Runtime::Exists()) engine::Runtime::Get().SetRoundedBox(CubeGeometry::Mesh());
  GameTemplates::Install();
  scenes.Register(kIndex, "Showcase", Build);
}

void ShowcaseScene::Build(engine::World& world) {
  auto asset = LevelAssetCreate::Load();
  engine::GameObject& cam = world.CreateObject("Main Camera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.fieldOfView = 40.0f;
  camera.clearColor = palette::kSky;
  world.CreateObject("Sun").AddComponent<engine::Light>().GetTransform().SetEulerAngles({50, -30, 0});

  engine::GameObject& root = world.CreateObject("Showcase Board");
  float cx = (kColumns - 1) * 0.5f, cz = (kRows - 1) * 0.5f;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      engine::GameObject& tile = world.CreateObject("Tile", &root.GetTransform());
      tile.GetTransform().SetLocalPosition({x - cx, 0, y - cz});
      tile.GetTransform().SetLocalScale(
          {GameTemplates::kTileFootprint, GameTemplates::kTileHeight, GameTemplates::kTileFootprint});
      tile.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, asset->themeMat);
      if ((x + y) % 3 == 2) continue;  // some tiles stay empty
      engine::GameObject& cube = world.Instantiate(asset->beveledBoxTemplate, &tile.GetTransform());
      // As a dropped cube sits: on the tile's top, undoing the tile's flattening.
      cube.GetTransform().SetLocalPosition({0, Block::kCubeLocalHeight, 0});
      cube.GetTransform().SetLocalScale({1, 1.0f / GameTemplates::kTileHeight, 1});
      int weight = 1 + (x * 7 + y * 3) % 12;
      Extention::ChangeWeightScale(cube, weight, 0);
      Extention::ChangeWeightText(cube, weight);
      // A spread of atlas cells: five colours over three skin rows.
      CubeLook look;
      look.column = (x + y) % 5;
      look.row = y % 3;
      cube.GetComponent<BeveledCube>()->ShowLook(look);
    }
  auto& framing = root.AddComponent<LevelCamera>();
  framing.boardSize = {kColumns, kRows};
  framing.trayZ = -cz - 2.0f;

  engine::GameObject& line = world.CreateObject("Guide Line");
  auto& lr = line.AddComponent<engine::LineRenderer>();
  lr.material = asset->greenDotLineMat;
  lr.textureMode = engine::LineRenderer::TextureMode::Tile;
  lr.startWidth = lr.endWidth = 0.4f;
  lr.startColor = lr.endColor = {0, 1, 0, 1};
  lr.SetPosition(0, {0.0f, 3.0f, -cz - 2.0f});
  lr.SetPosition(1, {-0.5f, 0.25f, 0.5f - cz + 1.0f});

  engine::GameObject& confetti = world.CreateObject("Confetti");
  confetti.GetTransform().SetPosition({0, 0.5f, 0});
  auto& ps = confetti.AddComponent<engine::ParticleSystem>();
  ps.colors.assign(asset->beveledBoxMats.begin(), asset->beveledBoxMats.end());
  confetti.AddComponent<ConfettiOnStart>().burst = &ps;

  engine::GameObject& canvasObject = world.CreateObject("UI");
  auto& canvasRect = canvasObject.AddComponent<engine::RectTransform>();
  canvasRect.sizeOverride = ui::kReference;
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().referenceResolution = ui::kReference;
  auto& title = ui::Rect(canvasRect.GetTransform(), "Title", {0.5f, 1.0f}, {1000, 120}, {0, -60});
  ui::AddText(title, "Showcase", 84, palette::kWhite);
  ui::AddShadow(title, palette::kTextShadow, {0, -6});
  auto& rich = ui::Rect(canvasRect.GetTransform(), "Rich", {0.5f, 1.0f}, {900, 160}, {0, -190});
  auto& label =
      ui::AddText(rich, "Coins <sprite=0>1250<br><size=50>rich text with an inline sprite</size>", 70, palette::kWhite);
  label.rich = true;
  label.sprites = {GameSprites::Get("coin")};
  ui::AddShadow(rich, palette::kTextShadow, {0, -5});
  ui::AddButton(canvasRect.GetTransform(), "Play", {0.5f, 0.0f}, {560, 170}, {0, 90}, "button_green", "PLAY", 66);
}

}  // namespace game
