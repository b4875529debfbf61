#pragma once
// Facts about the game itself that the apps and the content share.
namespace game {
inline constexpr const char* kGameTitle = "Cube Flood";
// The game's typeface, under assets/ (its distance-field atlas is built with the game).
inline constexpr const char* kGameFont = "Fonts/Quicksand-Bold.ttf";
const char* GameVersion();
}  // namespace game
