#pragma once
// The records of the skin and theme inventories and the containers that hold
// them inside the configuration asset. Plain values; the lists own the records.
#include <vector>

namespace game {

struct InventorySkinSlot {
  int index = 0;
  int cost = 0;
  bool isOpened = false;
  bool isInteractable = false;
  bool isSelected = false;
};

struct InventoryThemeSlot {
  int index = 0;
  bool isOpened = false;
  bool isInteractable = false;
  bool isSelected = false;
};

struct InventorySkin {
  std::vector<InventorySkinSlot> itemList;
};
struct InventoryTheme {
  std::vector<InventoryThemeSlot> itemList;
};
struct InventorySkinObject {
  InventorySkin container;
};
struct InventoryThemeObject {
  InventoryTheme container;
};

// The index of the record marked in use; 0 when none is.
template <class Slot>
int SelectedIndexOf(const std::vector<Slot>& list) {
  for (const Slot& s : list)
    if (s.isSelected) return s.index;
  return 0;
}

}  // namespace game
