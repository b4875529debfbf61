#include "game/shop/ShopPanel.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <type_traits>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveStatus.h"
#include "game/shop/FileHandler.h"
#include "game/shop/SkinSlotController.h"
#include "game/shop/ThemeSlotController.h"

namespace game {
namespace {

InventoryThemeSlot InitialTheme(int i) { return {i, i == 0, i == 0, i == 0}; }
// The skin's isInteractable starts false even for slot 0, which is owned; the slot works it out
// anew when it is drawn. `i` must stay below kSkinCount, as it indexes the price table.
InventorySkinSlot InitialSkin(int i) { return {i, ShopPanel::kSkinCosts[i], i == 0, false, i == 0}; }

// Why a list read from a sound file still cannot drive `count` slots; empty when it can.
template <class Slot>
std::string Defect(const std::vector<Slot>& list, int count) {
  // A longer list is accepted, and the loop below checks its extra records too.
  if (static_cast<int>(list.size()) < count)
    return "holds " + std::to_string(list.size()) + " records for " + std::to_string(count) + " slots";
  int selected = 0;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const Slot& s = list[static_cast<size_t>(i)];
    // Slots find their record by position, so index and position must agree. Indexes 0, 2, 1 are
    // turned down at record 1, which "has index 2".
    if (s.index != i) return "record " + std::to_string(i) + " has index " + std::to_string(s.index);
    if (s.isSelected && !s.isOpened) return "record " + std::to_string(i) + " is in use but not owned";
    selected += s.isSelected ? 1 : 0;
  }
  if (selected == 0) return "has no record in use";
  if (selected > 1) return "has " + std::to_string(selected) + " records in use";
  return "";
}

// A fresh list of exactly the grid's records that keeps what every record
// read says of the player (owned stays owned, the one in use stays in use
// when it is owned).
template <class Slot, class Initial, class Keep>
std::vector<Slot> Rebuild(const std::vector<Slot>& read, int count, Initial initial, Keep keep) {
  std::vector<Slot> list;
  list.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) list.push_back(initial(i));
  for (int i = 0; i < count && i < static_cast<int>(read.size()); ++i)
    keep(list[static_cast<size_t>(i)], read[static_cast<size_t>(i)]);
  bool inUse = false;
  for (Slot& s : list) {
    if (s.isSelected && s.isOpened && !inUse)
      inUse = true;
    else
      s.isSelected = false;
  }
  if (!inUse) list[0].isOpened = list[0].isSelected = true;  // the first slot is free from the start
  return list;
}

// A list that cannot be used as it is gets rebuilt; with `repair` the file
// is kept aside whole and replaced by the rebuilt list, without it (a run on
// defaults) nothing on disk changes.
template <class Slot, class Initial, class Keep>
void LoadList(std::vector<Slot>& list, FileHandler::Loaded<Slot> loaded, const std::string& filename, int count,
              bool repair, Initial initial, Keep keep) {
  std::string problem = loaded.problem;
  if (problem.empty() && loaded.items) problem = Defect(*loaded.items, count);
  if (problem.empty() && loaded.items) {
    list = std::move(*loaded.items);
    return;
  }
  list = Rebuild(loaded.items.value_or(std::vector<Slot>{}), count, initial, keep);
  std::string path = FileHandler::GetPath(filename);
  std::string note = "inventory: '" + path + "' " + problem + "; rebuilt";
  if (!repair) {
    engine::Log::Warning(note + " in memory only: the saved progress could not be read, so nothing is written");
    return;
  }
  if (loaded.exists) {
    std::string why;
    std::optional<std::string> copy = engine::FileSystem::KeepAside(path, &why);
    if (!copy) {
      engine::Log::Warning(note + " in memory only: " + why);
      return;
    }
    note += ", the old file kept as '" + *copy + "'";
  }
  engine::Log::Warning(note);
  FileHandler::SaveToJSON(list, filename);
}

// Defaults that stand in for a store that could not be read say nothing of
// what the player owns: on such a run the shop writes nothing.
bool StoreIsKnown() { return engine::Runtime::Get().Prefs().Loaded(); }

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

void ShopPanel::Awake() {
  instance = this;
  levelAsset = LevelAssetCreate::Load();
  bool themesWritten = true, skinsWritten = true;
  if (StoreIsKnown() && GameManager::FirstStart() == 0) {
    // A file already there holds what the player owns (a first start that
    // did not get to record itself); only a missing one is made.
    themesWritten = Exists(FileHandler::GetPath(filenameForTheme)) || ArrangeInitialThemeInventory();
    skinsWritten = Exists(FileHandler::GetPath(filenameForSkin)) || ArrangeInitialSkinInventory();
    // Only once both files are there; otherwise the next start tries again.
    if (themesWritten && skinsWritten) GameManager::SetFirstStart(1);
  }
  // A list whose first write failed is used from memory: reading it back
  // would only report the same missing file again.
  if (themesWritten) LoadInventoryForTheme();
  if (skinsWritten) LoadInventoryForSkin();
  HandOverOwed(GameManager::ShopItem::Theme);
  HandOverOwed(GameManager::ShopItem::Skin);
}

bool ShopPanel::ArrangeInitialThemeInventory() {
  auto& list = levelAsset->themeInventory.container.itemList;
  // Emptied first, so that a second call or records already in the asset do not make the list
  // longer than the grid.
  list.clear();
  for (int i = 0; i < kThemeCount; ++i) list.push_back(InitialTheme(i));
  return SaveInventoryForTheme();
}

bool ShopPanel::ArrangeInitialSkinInventory() {
  auto& list = levelAsset->skinInventory.container.itemList;
  list.clear();
  for (int i = 0; i < kSkinCount; ++i) list.push_back(InitialSkin(i));
  return SaveInventoryForSkin();
}

void ShopPanel::LoadInventoryForTheme() {
  LoadList(levelAsset->themeInventory.container.itemList, FileHandler::ReadThemesFromJSON(filenameForTheme),
           filenameForTheme, kThemeCount, StoreIsKnown(), InitialTheme,
           [](InventoryThemeSlot& s, const InventoryThemeSlot& r) {
             s.isOpened = s.isInteractable = s.isOpened || r.isOpened;
             s.isSelected = r.isSelected;
           });
}

void ShopPanel::LoadInventoryForSkin() {
  LoadList(levelAsset->skinInventory.container.itemList, FileHandler::ReadSkinsFromJSON(filenameForSkin),
           filenameForSkin, kSkinCount, StoreIsKnown(), InitialSkin,
           [](InventorySkinSlot& s, const InventorySkinSlot& r) {
             s.isOpened = s.isOpened || r.isOpened;
             s.isSelected = r.isSelected;
           });
}

bool ShopPanel::SaveInventoryForTheme() {
  return StoreIsKnown() && FileHandler::SaveToJSON(levelAsset->themeInventory.container.itemList, filenameForTheme);
}

bool ShopPanel::SaveInventoryForSkin() {
  return StoreIsKnown() && FileHandler::SaveToJSON(levelAsset->skinInventory.container.itemList, filenameForSkin);
}

namespace {

// The item bought becomes owned and the one in use; false when no slot has that index.
template <class Slot>
bool Own(std::vector<Slot>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  Slot& bought = list[static_cast<size_t>(index)];
  bought.isOpened = true;
  if constexpr (std::is_same_v<Slot, InventoryThemeSlot>) bought.isInteractable = true;
  for (Slot& s : list) s.isSelected = &s == &bought;
  return true;
}

template <class Slot>
bool Owns(const std::vector<Slot>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)].isOpened;
}

template <class Slot>
bool HasSlot(const std::vector<Slot>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

// f(list) on the item's inventory list.
template <class F>
auto ShopPanel::OnList(GameManager::ShopItem item, F f) {
  return item == GameManager::ShopItem::Skin ? f(levelAsset->skinInventory.container.itemList)
                                             : f(levelAsset->themeInventory.container.itemList);
}

bool ShopPanel::Buy(GameManager::ShopItem item, int index, int cost) {
  const int balance = Balance();
  // A price below nothing can only come from a damaged record: it would pay the player.
  if (cost < 0 || balance < cost || !OnList(item, [index](auto& list) { return HasSlot(list, index); })) return false;
  if (!GameManager::SetPurchase(item, balance - cost, index)) {
    SaveStatus::Report("The purchase could not be saved, so no coins were taken.");
    return false;
  }
  if (LevelManager::instance) LevelManager::instance->OnTotalCoinChange.Raise();
  HandOver(item, index);
  return true;
}

// Until its file holds it the item stays owed in the store, and the next
// start hands it over again.
void ShopPanel::HandOver(GameManager::ShopItem item, int index) {
  if (!OnList(item, [index](auto& list) { return Own(list, index); })) return;
  const bool saved = item == GameManager::ShopItem::Skin ? SaveInventoryForSkin() : SaveInventoryForTheme();
  if (saved) GameManager::ClearOwed(item);
}

void ShopPanel::HandOverOwed(GameManager::ShopItem item) {
  const int index = GameManager::Owed(item);
  if (index < 0 || !StoreIsKnown()) return;
  const char* what = item == GameManager::ShopItem::Skin ? "skin" : "theme";
  if (!OnList(item, [index](auto& list) { return HasSlot(list, index); })) {
    engine::Log::Warning(std::string("inventory: a ") + what + " owed for slot " + std::to_string(index) +
                         " has no slot; dropped");
    GameManager::ClearOwed(item);
  } else if (OnList(item, [index](auto& list) { return Owns(list, index); })) {
    GameManager::ClearOwed(item);  // the file got it before the game stopped
  } else {
    engine::Log::Info(std::string("inventory: handing over the ") + what + " in slot " + std::to_string(index) +
                      ", paid for before the game last stopped");
    HandOver(item, index);
  }
}

int ShopPanel::Balance() {
  return LevelManager::instance ? LevelManager::instance->TotalCoin() : GameManager::TotalCoin();
}

namespace {
// The button of the shown tab is switched off, so the open page cannot be picked again. A null
// part is skipped, and a null sprite leaves the button's picture as it was.
void ShowTab(engine::GameObject* page, engine::Button* tab, engine::Text* caption, const engine::Sprite* sprite,
             bool shown) {
  if (page) page->SetActive(shown);
  if (tab) {
    if (tab->targetGraphic && sprite) tab->targetGraphic->sprite = sprite;
    tab->SetInteractable(!shown);
  }
  if (caption) caption->color = shown ? ShopPanel::kShownTabColour : ShopPanel::kHiddenTabColour;
}
}  // namespace

void ShopPanel::OpenShopPanel() {
  if (bgShop) bgShop->SetActive(true);
  // The shop opens on the themes, whichever tab was shown last.
  OpenThemeSlotPanel();
  CloseSkinSlotPanel();
}

void ShopPanel::CloseShopPanel() {
  // A hidden page stops its routines: a travel under way ends on its theme now.
  if (themeSlotController) themeSlotController->FinishTravelNow();
  if (bgShop) bgShop->SetActive(false);
}

void ShopPanel::OpenThemeSlotPanel() {
  ShowTab(themeSlotBG, themeUpperButton, themeUpperText, activeUpperSprite, true);
  if (themeSlotController) {
    themeSlotController->EnsureStarted();
    themeSlotController->ThemeUnlockButtonControl();
  }
}
void ShopPanel::CloseThemeSlotPanel() {
  if (themeSlotController) themeSlotController->FinishTravelNow();
  ShowTab(themeSlotBG, themeUpperButton, themeUpperText, passiveUpperSprite, false);
}
void ShopPanel::OpenSkinSlotPanel() {
  ShowTab(skinSlotBG, skinUpperButton, skinUpperText, activeUpperSprite, true);
  // Drawn against the balance of now, not of the last time the page was seen.
  if (skinSlotController) {
    skinSlotController->EnsureStarted();
    skinSlotController->Redraw();
  }
}
void ShopPanel::CloseSkinSlotPanel() { ShowTab(skinSlotBG, skinUpperButton, skinUpperText, passiveUpperSprite, false); }

int ShopPanel::SelectedThemeIndex() const { return SelectedIndexOf(levelAsset->themeInventory.container.itemList); }
int ShopPanel::SelectedSkinIndex() const { return SelectedIndexOf(levelAsset->skinInventory.container.itemList); }

}  // namespace game
