#include "game/content/GameScenes.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Shadow.h"
#include "game/audio/AudioContinously.h"
#include "game/audio/GameAudioSource.h"
#include "game/audio/RoundHaptics.h"
#include "game/audio/RoundSounds.h"
#include "game/board/CubeGeometry.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/content/GameHud.h"
#include "game/content/GameSprites.h"
#include "game/content/GameTemplates.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/core/GameInfo.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneLoader.h"
#include "game/diagnostics/PerformansIncele.h"
#include "game/input/CameraFollow.h"
#include "game/input/InputPanel.h"
#include "game/input/UIScaler.h"
#include "game/shop/ShopPanel.h"

namespace game {
namespace {

using engine::GameObject;

constexpr glm::vec3 kSunEuler{50.0f, -30.0f, 0.0f};

GameObject& MakeCamera(engine::World& world) {
  GameObject& cam = world.CreateObject("Main Camera");
  auto& c = cam.AddComponent<engine::Camera>();
  c.fieldOfView = 40.0f;
  c.nearClip = 0.5f;
  c.farClip = 200.0f;
  c.clearColor = palette::kSky;
  cam.GetTransform().SetPosition({0, 12, -10});
  cam.GetTransform().SetEulerAngles({56, 0, 0});
  // The level's framing hands it its goal.
  cam.AddComponent<CameraFollow>();
  return cam;
}

engine::RectTransform& MakeCanvas(engine::World& world, const char* name, int order) {
  GameObject& o = world.CreateObject(name);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.sizeOverride = ui::kReference;  // until the first frame fits it to the screen
  o.AddComponent<engine::Canvas>().sortingOrder = order;
  auto& scaler = o.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = ui::kReference;
  // Portrait layouts are built across the width; taller or shorter screens
  // only move what is anchored to the top and the bottom. The layout needs
  // the whole reference box, so a landscape or square screen shrinks it.
  scaler.matchWidthOrHeight = 0.0f;
  scaler.minimumSize = ui::kReference;
  o.AddComponent<UIScaler>();
  return rt;
}

}  // namespace

void GameScenes::Register(engine::SceneManager& scenes) {
  if (engine::Runtime::Exists()) engine::Runtime::Get().SetRoundedBox(CubeGeometry::Mesh());
  GameTemplates::Install();
  scenes.Register(kStartup, "Startup", BuildStartup);
  scenes.Register(kGame, "Game", BuildGame);
}

void GameScenes::BuildStartup(engine::World& world) {
  MakeCamera(world);
  GameObject& loader = world.CreateObject("Scene Loader");
  loader.AddComponent<SceneLoader>().preloadTextures = {GameSprites::kAtlasTexture};
  engine::RectTransform& canvas = MakeCanvas(world, "Splash", 0);
  auto& bg = ui::Fill(canvas.GetTransform(), "Background");
  ui::AddImage(bg, "", palette::kSky);
  auto& title = ui::Rect(canvas.GetTransform(), "Title", {0.5f, 0.58f}, {1000, 200});
  ui::AddText(title, kGameTitle, 120, palette::kWhite);
  ui::AddShadow(title, palette::kTextShadow, {0, -8});
  auto& sub = ui::Rect(canvas.GetTransform(), "Subtitle", {0.5f, 0.5f}, {1000, 90});
  ui::AddText(sub, "Flood the board. Heaviest colour wins.", 44, {1, 1, 1, 0.85f});
  // A row of cubes in the owners' colours.
  auto& row = ui::Rect(canvas.GetTransform(), "Cubes", {0.5f, 0.68f}, {600, 130});
  auto& layout = row.Owner().AddComponent<engine::LayoutGroup>();
  layout.spacing = 22.0f;
  auto colours = LevelAssetCreate::Load()->beveledBoxMats;
  for (int i = 0; i < 5 && i < static_cast<int>(colours.size()); ++i) {
    auto& cube = ui::Rect(row.GetTransform(), "Cube", {0.5f, 0.5f}, {110, 110});
    ui::AddImage(cube, "", colours[static_cast<size_t>(i)]).sprite = GameSprites::GetSplash("move_icon");
  }
}

void GameScenes::BuildGame(engine::World& world) {
  world.CreateObject("Game Manager").AddComponent<GameManager>();
  // The level manager makes the level in its Start; everything built after it
  // finds the level's board in its own Start and listens to it.
  GameObject& manager = world.CreateObject("Level Manager");
  auto& levelManager = manager.AddComponent<LevelManager>();
  world.CreateObject("Game Audio").AddComponent<GameAudioSource>();
  world.CreateObject("Round Sounds").AddComponent<RoundSounds>();
  world.CreateObject("Round Haptics").AddComponent<RoundHaptics>();
  world.CreateObject("Frame Time").AddComponent<PerformansIncele>();

  GameObject& slowMotion = world.CreateObject("Slow Motion");
  auto& loop = slowMotion.AddComponent<engine::AudioSource>();
  loop.SetClip(engine::Runtime::Get().Res().LoadClip("Sounds/SlowMotionLoop"));
  loop.SetLoop(true);
  auto& slow = slowMotion.AddComponent<AudioContinously>();

  MakeCamera(world);
  GameObject& sun = world.CreateObject("Sun");
  sun.AddComponent<engine::Light>();
  sun.GetTransform().SetEulerAngles(kSunEuler);

  engine::RectTransform& canvas = MakeCanvas(world, "Game UI", 0);
  ShopPanel& shop = GameHud::Build(canvas);
  // The panel's own instance is published in its Awake, after the build.
  world.ForEachBehaviour<InputPanel>([&slow](InputPanel& panel) { slow.tapSurface = &panel; });
  levelManager.pushThemeIndex = &shop.PushThemeIndex;
  levelManager.pushSkinIndex = &shop.PushSkinIndex;

  // The slow motion eases back to full speed along the designer's curve.
  if (auto asset = LevelAssetCreate::Load(); !asset->slowMotionCurve.Empty()) slow.animCurve = asset->slowMotionCurve;
}

}  // namespace game
