#pragma once
// The sound effects, each loaded from "Sounds/" + its name. The one table of
// names: adding an effect touches only this list.
#include <array>
#include <string_view>

namespace game {

enum class AudioClipName : int {
  LevelComplete = 0,
  Failure = 1,
  Pop = 2,
  BlockOpen = 3,
  TubeCollect = 4,
  VictoryPanelMovingCoin = 5,
  VictoryPanelOpen = 6,
  Wrong = 7,
  UpgradeButton = 8,
};

struct ClipInfo {
  AudioClipName name;
  std::string_view resourcePath;
};

// In loading order.
inline constexpr std::array<ClipInfo, 9> kClipLoadOrder{{
    {AudioClipName::Failure, "Sounds/Failure"},
    {AudioClipName::Wrong, "Sounds/Wrong"},
    {AudioClipName::LevelComplete, "Sounds/LevelComplete"},
    {AudioClipName::Pop, "Sounds/Pop"},
    {AudioClipName::BlockOpen, "Sounds/BlockOpen"},
    {AudioClipName::TubeCollect, "Sounds/TubeCollect"},
    {AudioClipName::VictoryPanelMovingCoin, "Sounds/VictoryPanelMovingCoin"},
    {AudioClipName::VictoryPanelOpen, "Sounds/VictoryPanelOpen"},
    {AudioClipName::UpgradeButton, "Sounds/UpgradeButton"},
}};

}  // namespace game
