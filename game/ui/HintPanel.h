#pragma once
// The hint button of the top bar and the marker it puts on the board. A press
// (from the first tap until the last cube is dropped, when the coins allow)
// pays the configured price once and asks the rule code's search about the
// board as it stands; the search runs a slice per frame, and its tile for the
// next tray cube is marked by a pulsing ring in the player's colour until that
// cube is dropped. A board that changes before then (another cube dropped, a
// drop taken back, an upgrade) is searched again at no charge; a paid hint the
// spread overtakes before it could be shown is paid back.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rules/GridCoord.h"

namespace game {

class HintSearch;

class HintPanel : public engine::Behaviour {
 public:
  // Wall time the search may take per frame, an eighth of a 60 Hz frame, in
  // chunks of tile updates small enough (about 0.2 ms on the desktop) not to
  // overrun it by much on a phone; bench/hint_search measures both.
  static constexpr std::chrono::microseconds kSliceBudget{2000};
  static constexpr std::uint64_t kWorkChunk = 20'000;
  static constexpr float kPulseSeconds = 0.9f;
  static constexpr float kPulseScale = 1.3f;
  static constexpr float kTileTop = 0.6f;  // the marker floats over the tile's cube height

  // Handed in when the bar is built. The panel sits on an object that stays
  // active and shows or hides the button.
  engine::Button* hintButton = nullptr;
  engine::Text* priceText = nullptr;
  const engine::Sprite* availableBG = nullptr;
  const engine::Sprite* disableBG = nullptr;
  engine::GameObject* marker = nullptr;  // hintMarker: its label is the tile as "X,Y"
  engine::Image* markerImage = nullptr;
  engine::Text* markerText = nullptr;

  HintPanel();
  ~HintPanel() override;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void TriggerHintButton();

  int Price() const;
  // The upgrades' rule: more coins than the price.
  bool Affordable() const;
  // A press would start a hint now (coins aside).
  bool CanHint() const;
  // The marked tile, while the marker is up.
  std::optional<GridCoord> MarkedTile() const { return tile_; }

 private:
  struct Inputs {
    int placements = -1;
    std::vector<int> weights;
    bool operator==(const Inputs&) const = default;
  };
  Inputs Current() const;
  void StartSearch();
  void ShowMarker(GridCoord tile);
  void HideMarker();
  void Settle();
  // A hint paid for whose marker never came up costs nothing.
  void PayBackUnshown();

  std::unique_ptr<HintSearch> search_;
  Inputs searched_;
  bool owed_ = false;       // paid for, and the cube it is for not dropped yet
  bool shownOnce_ = false;  // the paid hint has shown its marker
  std::optional<GridCoord> tile_;
  engine::Ref<engine::GameObject> hintedCube_;
};

}  // namespace game
