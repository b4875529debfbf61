/*
 * Keeps the theme and skin lists in the level asset in step with their two files, and switches the
 * shop's pages. Awake builds and saves both lists while the first-start flag is 0, then passes the
 * files through LoadList, which takes a list unchanged if Defect finds nothing and otherwise has
 * Rebuild make one. The slot controllers edit the records in these same lists and call the save
 * methods here. Opening a page starts its controller before asking it to draw.
 */
#include "game/shop/ShopPanel.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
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

// A fresh list that keeps what every record read says of the player (owned
// stays owned, the one in use stays in use when it is owned).
template <class Slot, class Initial, class Keep>
std::vector<Slot> Rebuild(const std::vector<Slot>& read, int count, Initial initial, Keep keep) {
  // Starts from the initial records, so slots the file did not cover still get one: with 5 records
  // read for 9 slots, slots 5 to 8 stay as on a first start.
  std::vector<Slot> list;
  for (int i = 0; i < count; ++i) list.push_back(initial(i));
  for (int i = 0; i < static_cast<int>(read.size()); ++i) {
    Slot r = read[static_cast<size_t>(i)];
    // Position decides which slot a record belongs to, whatever index it carried, so the result
    // passes the index check in Defect.
    r.index = i;
    if (i < count) keep(list[static_cast<size_t>(i)], r);
    else list.push_back(r);  // records past the grid are kept as they were
  }
  // Leaves one record in use at most: if 2 and 5 are both owned and marked, 2 keeps the mark and 5
  // loses it. A mark on a record that is not owned is dropped.
  bool inUse = false;
  for (Slot& s : list) {
    if (s.isSelected && s.isOpened && !inUse) inUse = true;
    else s.isSelected = false;
  }
  // This needs a list of at least one record, so `count` must not be 0 when nothing was read.
  if (!inUse) list[0].isOpened = list[0].isSelected = true;  // the first slot is free from the start
  return list;
}

template <class Slot, class Initial, class Keep>
void LoadList(std::vector<Slot>& list, FileHandler::Loaded<Slot> loaded, const std::string& filename, int count,
              Initial initial, Keep keep) {
  // A complaint from the parser counts even when it comes with a list, so one mistyped member is
  // enough for a rebuild. Defect runs just on lists without such a complaint.
  std::string problem = loaded.problem;
  if (problem.empty() && loaded.items) problem = Defect(*loaded.items, count);
  if (problem.empty() && loaded.items) {
    list = std::move(*loaded.items);
    return;
  }
  std::string path = FileHandler::GetPath(filename);
  std::string note = "inventory: '" + path + "' " + problem + "; rebuilt";
  // The copy is made before the save below replaces the file. If it cannot be written, the note
  // leaves it out and the rebuild goes on.
  if (loaded.exists && FileHandler::WriteFile(path + ".damaged", loaded.text)) note += ", the old file kept as '" + path + ".damaged'";
  engine::Log::Warning(note);
  list = Rebuild(loaded.items.value_or(std::vector<Slot>{}), count, initial, keep);
  FileHandler::SaveToJSON(list, filename);
}

}  // namespace

void ShopPanel::Awake() {
  instance = this;
  // The builds and loads below all fill lists inside this asset, so it has to be fetched first.
  levelAsset = LevelAssetCreate::Load();
  bool themesWritten = true, skinsWritten = true;
  if (GameManager::FirstStart() == 0) {
    themesWritten = ArrangeInitialThemeInventory();
    skinsWritten = ArrangeInitialSkinInventory();
    // Only once both files are there; otherwise the next start tries again.
    if (themesWritten && skinsWritten) GameManager::SetFirstStart(1);
  }
  // A list whose first write failed is used from memory: reading it back
  // would only report the same missing file again.
  if (themesWritten) LoadInventoryForTheme();
  if (skinsWritten) LoadInventoryForSkin();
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
           filenameForTheme, kThemeCount, InitialTheme, [](InventoryThemeSlot& s, const InventoryThemeSlot& r) {
             // For a theme, interactable follows owned. Slot 0 stays owned even when the file says
             // otherwise: true || false gives true.
             s.isOpened = s.isInteractable = s.isOpened || r.isOpened;
             // Copied even when the record is not owned; the last pass of Rebuild settles which
             // mark holds.
             s.isSelected = r.isSelected;
           });
}

void ShopPanel::LoadInventoryForSkin() {
  LoadList(levelAsset->skinInventory.container.itemList, FileHandler::ReadSkinsFromJSON(filenameForSkin),
           filenameForSkin, kSkinCount, InitialSkin, [](InventorySkinSlot& s, const InventorySkinSlot& r) {
             // The cost is not taken over, so a rebuilt slot has its price from kSkinCosts
             // whatever the file held.
             s.isOpened = s.isOpened || r.isOpened;
             s.isSelected = r.isSelected;
           });
}

bool ShopPanel::SaveInventoryForTheme() {
  return FileHandler::SaveToJSON(levelAsset->themeInventory.container.itemList, filenameForTheme);
}

bool ShopPanel::SaveInventoryForSkin() {
  return FileHandler::SaveToJSON(levelAsset->skinInventory.container.itemList, filenameForSkin);
}

int ShopPanel::Balance() { return LevelManager::instance ? LevelManager::instance->TotalCoin() : GameManager::TotalCoin(); }

void ShopPanel::SetBalance(int value) {
  if (LevelManager::instance) LevelManager::instance->SetTotalCoin(value);
  else GameManager::SetTotalCoin(value);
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
    // This must come first: ThemeUnlockButtonControl returns at once while the controller has not
    // started.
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
    // Redraw does nothing before the start, so the order matters on the first showing.
    skinSlotController->EnsureStarted();
    skinSlotController->Redraw();
  }
}
void ShopPanel::CloseSkinSlotPanel() {
  ShowTab(skinSlotBG, skinUpperButton, skinUpperText, passiveUpperSprite, false);
}

int ShopPanel::SelectedThemeIndex() const { return SelectedIndexOf(levelAsset->themeInventory.container.itemList); }
int ShopPanel::SelectedSkinIndex() const { return SelectedIndexOf(levelAsset->skinInventory.container.itemList); }

}  // namespace game
