#pragma once
// Facts about the game itself that the apps and the content share.
namespace game {
inline constexpr const char* kGameTitle = "Cube Flood";
const char* GameVersion();
}  // namespace game
