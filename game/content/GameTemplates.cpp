#include "game/content/GameTemplates.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/board/BeveledCube.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/Extention.h"
#include "game/board/ScoreCanvasController.h"
#include "game/board/ScoreSequence.h"
#include "game/content/GameSprites.h"
#include "game/content/LevelCamera.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/core/LevelAssetCreate.h"
#include "game/input/DragableController.h"
#include "game/input/StartingDragArea.h"
#include "game/input/TutorialHand.h"
#include "game/input/TutorialHandGuide.h"
#include "game/input/lookat.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;

constexpr float kLabelScale = 0.01f;  // world units per canvas unit on world-space labels
constexpr float kCubeNumberSize = 58.0f;
// The score counter's content undoes the tile's flattening so the counter is
// not squashed.
constexpr float kCounterScale = 0.0062f;

engine::World& W() { return engine::Runtime::Get().GetWorld(); }

// A tap without a drag lifts the cube ahead of its slot; it must stay short of
// the near row's edge so the release sends it back.
static_assert(GameTemplates::kTrayGap - 0.5f > DragableController::kLiftForward / GameTemplates::kBoardScale + 0.5f);

engine::Canvas& WorldCanvas(GameObject& o, glm::vec2 size) {
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.SetSizeDelta(size);
  auto& c = o.AddComponent<engine::Canvas>();
  c.renderMode = engine::Canvas::RenderMode::WorldSpace;
  return c;
}

void BuildCube(GameObject& root, LevelAssetCreate& asset) {
  // Made at the scene root and then parented keeping its world size: it comes
  // at the board's scale.
  root.GetTransform().SetLocalScale(glm::vec3(GameTemplates::kBoardScale));
  root.AddComponent<engine::MeshRenderer>(engine::MeshShape::RoundedBox, asset.beveledBoxMat);
  auto& cube = root.AddComponent<BeveledCube>();
  GameObject& holder = W().CreateObject("Number Holder", &root.GetTransform());
  WorldCanvas(holder, {100, 100});
  cube.numberHolder = holder.GetComponent<engine::RectTransform>();
  holder.GetTransform().SetLocalScale(glm::vec3(kLabelScale));
  // Lying on the top face, reading upright from the camera's side.
  holder.GetTransform().SetLocalEulerAngles({90, 0, 0});
  auto& number = ui::Rect(holder.GetTransform(), "Number", {0.5f, 0.5f}, {100, 100});
  cube.numberText = &ui::AddText(number, "1", kCubeNumberSize, palette::kWhite);
  cube.numberText->outlineWidth = 2.5f;
  cube.numberText->outlineColor = {0.08f, 0.1f, 0.2f, 0.55f};
  cube.numberText->raycastTarget = false;
  Extention::ChangeWeightScale(root, 1, 0);
}

void BuildGhost(GameObject& root) {
  auto mat = std::make_shared<engine::Material>();
  mat->name = "Ghost";
  mat->color = {1.0f, 1.0f, 1.0f, 0.38f};
  mat->transparent = true;
  // Made at the scene root, so it takes the board's scale itself. The drag
  // puts it a fixed height in world units over the tile's centre: the shape
  // is raised onto the tile's top, which the board's scale puts higher.
  root.GetTransform().SetLocalScale(glm::vec3(GameTemplates::kBoardScale));
  GameObject& shape = W().CreateObject("Ghost Shape", &root.GetTransform());
  shape.GetTransform().SetLocalPosition(
      {0, GameTemplates::kTileHeight * 0.5f - DragableController::kGhostHeight / GameTemplates::kBoardScale, 0});
  auto& r = shape.AddComponent<engine::MeshRenderer>(engine::MeshShape::RoundedBox, mat);
  r.castShadows = false;
  r.SetBlendShapeWeight(0, static_cast<float>(Extention::kHeightPerWeight));
}

void BuildScoreCanvas(GameObject& root) {
  WorldCanvas(root, {200, 200});
  auto& score = root.AddComponent<ScoreCanvasController>();
  // Where the numbers fly to; under it the counter and the crown.
  auto& target = ui::Rect(root.GetTransform(), "Target", {0.5f, 0.5f}, {200, 200});
  score.flightTarget = &target.GetTransform();
  constexpr float s = kCounterScale;
  target.GetTransform().SetLocalScale({s, s / GameTemplates::kTileHeight, s});
  // The face turns to the camera every frame; what it shows sits half a turn
  // round under it, on the side the camera reads.
  auto& face = ui::Rect(target.GetTransform(), "Face", {0.5f, 0.5f}, {200, 200});
  face.Owner().AddComponent<lookat>();
  auto& readable = ui::Rect(face.GetTransform(), "Readable", {0.5f, 0.5f}, {200, 200});
  readable.GetTransform().SetLocalEulerAngles({0, 180, 0});
  auto& bubble = ui::Rect(readable.GetTransform(), "Counter", {0.5f, 0.5f}, {190, 110}, {0, 40});
  score.bubble = &ui::AddImage(bubble, "pill", {1, 1, 1, 0.97f}, true);
  ui::AddShadow(bubble, {0.05f, 0.07f, 0.16f, 0.35f}, {0, -6});
  auto& number = ui::Fill(bubble.GetTransform(), "Value", {6, 4}, {6, 4});
  score.canvasTextMesh = &ui::AddText(number, "0", 76, palette::kWhite);
  score.canvasTextMesh->outlineWidth = 2.5f;
  score.canvasTextMesh->outlineColor = {0.08f, 0.1f, 0.2f, 0.6f};
  auto& scoreSymbol = ui::Rect(bubble.GetTransform(), "Symbol", {0.0f, 0.5f}, {54, 54}, {-20, 0});
  score.symbol = &ui::AddImage(scoreSymbol, "owner_0");
  scoreSymbol.Owner().SetActive(false);
  auto& crown = ui::Rect(readable.GetTransform(), "Crown", {0.5f, 0.5f}, {150, 120}, {0, 150});
  ui::AddImage(crown, "crown");
  crown.Owner().SetActive(false);
  score.crown = &crown.Owner();
  // Child 1: the authored start value of every count-up.
  auto& start = ui::Rect(root.GetTransform(), "Start Value", {0.5f, 0.5f}, {10, 10});
  score.canvasText = &ui::AddText(start, "0", 10, {0, 0, 0, 0});
  start.Owner().SetActive(false);
}

void BuildHand(GameObject& root) {
  root.AddComponent<TutorialHand>();
  root.GetTransform().SetLocalScale(glm::vec3(GameTemplates::kBoardScale));  // made at the scene root
  WorldCanvas(root, {200, 200}).overlay = true;
  const engine::Sprite* sprite = GameSprites::Get("hand");
  glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f);
  // Leaning towards the camera, the fingertip at the object's origin.
  auto& face = ui::Rect(root.GetTransform(), "Face", {0.5f, 0.5f}, {200, 200});
  face.GetTransform().SetLocalScale(glm::vec3(kLabelScale * 0.9f));
  face.GetTransform().SetLocalEulerAngles({40, 0, 0});
  auto& hand = ui::Rect(face.GetTransform(), "Hand", {0.5f, 0.5f}, {200, 200}, {0, 0}, pivot);
  ui::AddImage(hand, "hand").preserveAspect = true;
  // A faint cube under the fingertip: the hand shows a cube being carried to
  // a tile, not a tap. The guide tints it in the player's colour. Drawn with
  // the hand over the board, so the gliding hand redraws only where it goes.
  auto mat = std::make_shared<engine::Material>();
  mat->name = "Carried Cube";
  mat->color = {1.0f, 1.0f, 1.0f, 0.4f};
  mat->transparent = true;
  mat->overlay = true;
  GameObject& cube = W().CreateObject("Carried Cube", &root.GetTransform());
  cube.GetTransform().SetLocalPosition({0, -GameTemplates::kCarriedCubeDrop / GameTemplates::kBoardScale, 0});
  auto& r = cube.AddComponent<engine::MeshRenderer>(engine::MeshShape::RoundedBox, mat);
  r.castShadows = false;
}

// The level board, in grid steps under a root at the board's scale. The board
// is centred on the origin: grid x along world x, grid y along world z, the
// tray in front (towards -z).

// The floor runs this far past the board along each axis, so the camera's
// framing can stretch it beyond the view's edges.
constexpr float kFloorMargin = 30.0f;
constexpr float kFloorThickness = 0.3f;
constexpr float kFloorY = -0.35f;  // its top level with the tiles' undersides
constexpr float kFloorZ = -6.0f;   // brought forward, under the tray and the near view
constexpr float kPlateY = -0.12f;  // the tray's plate, just under its slots
constexpr float kPlateRim = 0.6f;  // plate width beyond the widest slot group's spacing
constexpr float kPlateThickness = 0.2f;
constexpr float kPlateDepth = 1.7f;
constexpr float kConfettiOutset = 1.2f;  // beyond the outer columns' centres
constexpr float kConfettiHeight = 0.5f;
constexpr float kConfettiTilt = 28.0f;  // degrees, leaning inwards

// The grid step at the board's middle, in grid steps from its first cell.
glm::vec2 BoardCentre(const LevelDefinition& level) { return {(level.columns - 1) * 0.5f, (level.rows - 1) * 0.5f}; }

// The board's rules on the root, and beside them, handed the board they
// listen to: the tutorial hand's guide and the end-of-level sequence.
BlockGrid& AddRules(GameObject& root, const LevelDefinition& level) {
  auto& grid = root.AddComponent<BlockGrid>();
  auto& guide = root.AddComponent<TutorialHandGuide>();
  auto& finish = root.AddComponent<ScoreSequence>();
  guide.grid = &grid;
  finish.grid = &grid;
  grid.Round().movementCount = level.moves;
  grid.Round().movementCountUsed = level.moves;
  grid.startingBlockValue.assign(level.values.begin(), level.values.end());
  grid.cashSendCurve = engine::Curve::FromPoints({{0, 0}, {0.5f, 0.8f}, {1, 1}});
  return grid;
}

// One flattened box per authored tile, each carrying its Block.
void BuildTiles(GameObject& root, const LevelDefinition& level, BlockGrid& grid, const LevelAssetCreate& asset) {
  const glm::vec2 centre = BoardCentre(level);
  GameObject& board = W().CreateObject("Board", &root.GetTransform());
  for (const TileSetup& t : level.tiles) {
    GameObject& tile =
        W().CreateObject("Tile " + std::to_string(t.coord.x) + "," + std::to_string(t.coord.y), &board.GetTransform());
    tile.SetLayer(GameTemplates::kTileLayer);
    tile.GetTransform().SetLocalPosition({t.coord.x - centre.x, 0, t.coord.y - centre.y});
    tile.GetTransform().SetLocalScale(
        {GameTemplates::kTileFootprint, GameTemplates::kTileHeight, GameTemplates::kTileFootprint});
    tile.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, asset.themeMat);
    // The collider fills the whole cell, so the drop ray never falls
    // through the gap between two tiles onto the refusing floor.
    tile.AddComponent<engine::BoxCollider>().size = {1.0f / GameTemplates::kTileFootprint, 1.0f,
                                                     1.0f / GameTemplates::kTileFootprint};
    auto& block = tile.AddComponent<Block>();
    block.blockCoord = t.coord;
    block.authored = {t.coord, t.owner, t.owner == BlockType::Null ? 0 : t.weight};
    grid.allBlockList.push_back(&block);
  }
}

// The floor under and around the board, which refuses drops; the camera
// frames against it.
Transform& BuildFloor(GameObject& root, const LevelDefinition& level) {
  GameObject& floor = W().CreateObject("Floor", &root.GetTransform());
  floor.SetLayer(GameTemplates::kBlockingLayer);
  float floorW = level.columns + kFloorMargin, floorD = level.rows + kFloorMargin;
  floor.GetTransform().SetLocalPosition({0, kFloorY, kFloorZ});
  floor.GetTransform().SetLocalScale({floorW, kFloorThickness, floorD});
  auto floorMat = std::make_shared<engine::Material>();
  floorMat->color = palette::kFloor;
  floor.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, floorMat).castShadows = false;
  floor.AddComponent<engine::BoxCollider>();
  return floor.GetTransform();
}

void BuildTrayPlate(GameObject& tray) {
  GameObject& plate = W().CreateObject("Tray Plate", &tray.GetTransform());
  plate.GetTransform().SetLocalPosition({0, kPlateY, 0});
  plate.GetTransform().SetLocalScale(
      {GameTemplates::kSlotSpacing * LevelDefinition::kMaxMoves + kPlateRim, kPlateThickness, kPlateDepth});
  auto plateMat = std::make_shared<engine::Material>();
  plateMat->color = palette::kTray;
  plate.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, plateMat).castShadows = false;
}

// One hidden group of slots per move count, centred on the tray.
void BuildSlotGroups(GameObject& tray, StartingDragArea& area) {
  for (int moves = 1; moves <= LevelDefinition::kMaxMoves; ++moves) {
    GameObject& group = W().CreateObject("Slots x" + std::to_string(moves), &tray.GetTransform());
    group.SetActive(false);
    for (int i = 0; i < moves; ++i) {
      GameObject& slot = W().CreateObject("Slot " + std::to_string(i), &group.GetTransform());
      slot.GetTransform().SetLocalPosition({(i - (moves - 1) * 0.5f) * GameTemplates::kSlotSpacing, 0, 0});
    }
    area.startingMovementArea.push_back(&group);
  }
}

// The tray in front of the board, where the round's cubes wait; its z.
float BuildTray(GameObject& root, const LevelDefinition& level, BlockGrid& grid) {
  GameObject& tray = W().CreateObject("Tray", &root.GetTransform());
  float trayZ = -BoardCentre(level).y - GameTemplates::kTrayGap;
  tray.GetTransform().SetLocalPosition({0, 0, trayZ});
  auto& area = tray.AddComponent<StartingDragArea>();
  area.grid = &grid;
  BuildTrayPlate(tray);
  BuildSlotGroups(tray, area);
  grid.startingDragArea = &area;
  return trayZ;
}

// Confetti from both sides of the board, aimed inwards and up.
void BuildConfetti(GameObject& root, const LevelDefinition& level, BlockGrid& grid, const LevelAssetCreate& asset) {
  const glm::vec2 centre = BoardCentre(level);
  for (int side = -1; side <= 1; side += 2) {
    GameObject& c = W().CreateObject("Confetti", &root.GetTransform());
    c.GetTransform().SetLocalPosition({side * (centre.x + kConfettiOutset), kConfettiHeight, -centre.y});
    c.GetTransform().SetLocalEulerAngles({0, 0, side * kConfettiTilt});
    auto& ps = c.AddComponent<engine::ParticleSystem>();
    ps.colors.assign(asset.beveledBoxMats.begin(), asset.beveledBoxMats.end());
    // Particles fly in world units: the board's scale carries them too.
    ps.speedMin *= GameTemplates::kBoardScale;
    ps.speedMax *= GameTemplates::kBoardScale;
    ps.sizeMin *= GameTemplates::kBoardScale;
    ps.sizeMax *= GameTemplates::kBoardScale;
    ps.gravity *= GameTemplates::kBoardScale;
    grid.victoryConffetties.push_back(&ps);
  }
}

// The camera that frames the board, the tray and the floor behind them.
void AddCamera(GameObject& root, const LevelDefinition& level, float trayZ, Transform& floor) {
  auto& cam = root.AddComponent<LevelCamera>();
  cam.boardSize = {level.columns, level.rows};
  cam.trayZ = trayZ;
  cam.backdrop = &floor;
}

}  // namespace

void GameTemplates::Install() { LevelAssetCreate::Load()->SetTemplateRecipes({Fill, Level}); }

void GameTemplates::Fill(LevelAssetCreate& asset) {
  for (int owner = 0; owner < kOwnerCount; ++owner)
    asset.ownerSymbols[static_cast<size_t>(owner)] = GameSprites::Get("owner_" + std::to_string(owner));
  LevelAssetCreate* a = &asset;
  asset.beveledBoxTemplate = {"BeveledCube", [a](GameObject& root) { BuildCube(root, *a); }};
  asset.ghostObjectTemplate = {"Ghost", [](GameObject& root) { BuildGhost(root); }};
  asset.scoreCanvasTemplate = {"ScoreCanvas", [](GameObject& root) { BuildScoreCanvas(root); }};
  asset.tutorialFingerTemplateNew = {"TutorialHand", [](GameObject& root) { BuildHand(root); }};
}

engine::Template GameTemplates::Level(std::shared_ptr<const LevelDefinition> level, LevelAssetCreate& asset) {
  LevelAssetCreate* a = &asset;
  return {level->name.empty() ? level->file : level->name, [level, a](GameObject& root) {
            root.GetTransform().SetLocalScale(glm::vec3(kBoardScale));
            BlockGrid& grid = AddRules(root, *level);
            BuildTiles(root, *level, grid, *a);
            Transform& floor = BuildFloor(root, *level);
            const float trayZ = BuildTray(root, *level, grid);
            BuildConfetti(root, *level, grid, *a);
            AddCamera(root, *level, trayZ, floor);
          }};
}

}  // namespace game
