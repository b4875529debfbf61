/*
 * Builds the settings button and the settings window in two separate calls, so that the button can
 * take an earlier place in the draw order than the window. BuildButton returns a button that has
 * no click handler yet; BuildWindow takes that button and connects it to the panel it creates. The
 * panel component receives pointers to the switch images, the label and the window object, and the
 * buttons do no more than call its handlers.
 */
#include "game/content/SettingsHud.h"

#include "engine/core/GameObject.h"
#include "game/audio/SettingsPanel.h"
#include "game/content/GameSprites.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"

namespace game {
namespace {

using engine::Text;
using engine::Transform;
namespace pal = palette;

constexpr glm::vec2 kToggleSize{180, 108};
constexpr float kRowGap = 190.0f;

// One toggle row: an icon, a caption and the switch, whose image is returned.
engine::Image& ToggleRow(Transform& card, const char* buttonName, const char* icon, const char* caption, float y,
                         engine::Button*& button) {
  // The row is centred on the card, so y is its distance from the card's middle, positive upwards.
  auto& row = ui::Rect(card, std::string(caption) + " Row", {0.5f, 0.5f}, {700, 150}, {0, y});
  auto& iconRect = ui::Rect(row.GetTransform(), "Icon", {0.0f, 0.5f}, {110, 110}, {10, 0}, {0.0f, 0.5f});
  ui::AddImage(iconRect, icon, pal::kInk).raycastTarget = false;
  auto& label = ui::Rect(row.GetTransform(), "Caption", {0.0f, 0.5f}, {340, 90}, {140, 0}, {0.0f, 0.5f});
  ui::AddText(label, caption, 48, pal::kInk, Text::HAlign::Left);
  auto parts = ui::AddButton(row.GetTransform(), buttonName, {1.0f, 0.5f}, kToggleSize, {-10, 0}, "toggle_on", "", 0);
  parts.image->type = engine::Image::Type::Simple;
  // The caller needs both halves of the switch: the button to subscribe a handler, and the image
  // so that the panel can swap its sprite. One goes out through the reference, the other as the
  // result.
  button = parts.button;
  return *parts.image;
}

}  // namespace

engine::Button& SettingsHud::BuildButton(Transform& root) {
  auto parts = ui::AddButton(root, "settingsButton", {1.0f, 1.0f}, {120, 120}, {-40, -180}, "button_white", "", 0);
  auto& icon = ui::Rect(parts.button->GetTransform(), "Icon", {0.5f, 0.55f}, {80, 80});
  ui::AddImage(icon, "settings", pal::kInk).raycastTarget = false;
  return *parts.button;
}

SettingsPanel& SettingsHud::BuildWindow(Transform& root, engine::Button& settingsButton) {
  auto& holder = ui::Fill(root, "Settings Panel");
  auto& panel = holder.Owner().AddComponent<SettingsPanel>();
  auto& window = ui::Fill(holder.GetTransform(), "p_settings");
  // Just this child is switched off. The panel sits on the holder above it, which stays active and
  // can still answer the settings button.
  window.Owner().SetActive(false);
  panel.p_settings = &window.Owner();
  auto& dim = ui::Fill(window.GetTransform(), "Dim");
  ui::AddImage(dim, "", pal::kDim);
  auto& card = ui::Rect(window.GetTransform(), "Card", {0.5f, 0.5f}, {820, 950});
  ui::AddImage(card, "panel", pal::kPanelTint, true);
  auto& title = ui::Rect(card.GetTransform(), "Title", {0.5f, 1.0f}, {700, 120}, {0, -70});
  ui::AddText(title, "SETTINGS", 80, pal::kInk);

  panel.onSprite = GameSprites::Get("toggle_on");
  panel.offSprite = GameSprites::Get("toggle_off");
  // The click handlers below keep this raw pointer, so the panel has to live as long as any of
  // these buttons, including the settings button, which is not part of the window.
  SettingsPanel* p = &panel;
  engine::Button* sound = nullptr;
  engine::Button* vibration = nullptr;
  engine::Button* shapes = nullptr;
  // ToggleRow fills in the button pointers, which are null until then, so the rows must be built
  // before the subscriptions. With a gap of 190 and rows 150 high, 40 units stay free between
  // neighbours.
  panel.b_soundImage = &ToggleRow(card.GetTransform(), "b_soundImage", "sound_on", "SOUND", kRowGap, sound);
  panel.b_vibImage = &ToggleRow(card.GetTransform(), "b_vibImage", "vibration_on", "VIBRATION", 0, vibration);
  // Colour-blind play: a shape per colour on cubes, counters and scores.
  panel.b_colorBlindImage = &ToggleRow(card.GetTransform(), "b_colorBlindImage", "owner_1", "SHAPES", -kRowGap, shapes);
  sound->onClick.Subscribe([p] { p->SoundButtonHandleEvent(); });
  vibration->onClick.Subscribe([p] { p->VibrationButtonHandleEvent(); });
  shapes->onClick.Subscribe([p] { p->ColorBlindButtonHandleEvent(); });

  auto& version = ui::Rect(card.GetTransform(), "Version", {0.5f, 0.0f}, {700, 70}, {0, 50});
  panel.versionText = &ui::AddText(version, "", 40, pal::kSoftInk);

  auto exit = ui::AddButton(card.GetTransform(), "exitButton", {1.0f, 1.0f}, {120, 120}, {20, 20}, "button_red", "", 0);
  auto& x = ui::Rect(exit.button->GetTransform(), "Icon", {0.5f, 0.55f}, {70, 70});
  ui::AddImage(x, "close").raycastTarget = false;
  exit.button->onClick.Subscribe([p] { p->ExitButtonHandleEvent(); });

  settingsButton.onClick.Subscribe([p] { p->SettingsButtonHandleEvent(); });
  return panel;
}

}  // namespace game
