#pragma once
// The fixed art palette: the eight cube colours (the game indexes cube atlas
// columns and colour-wheel wedges by these), plus the shared UI accents.
#include <array>

#include "tools/texgen/Colour.h"

namespace texgen {

inline constexpr int kCubeColourCount = 8;

// Column c of the cube atlas and wedge c of the colour wheel use colour c; the
// configuration's beveledBoxMats lists the same colours. With the first colour
// the player's blue faces red, pink, orange and purple: the blue is light and
// the purple deep so that they stay apart for red- and green-blind eyes too.
// The wheel moves the rivals with the player (they take the next four
// columns), so every two colours meet as player and rival: the red leans
// crimson, the green and yellow are light and the teal deep so that no pair
// runs together for colour-blind eyes whatever the wheel gives.
inline constexpr std::array<Rgba, kCubeColourCount> kCubeColours = {
    Bytes(51, 170, 255),  // blue
    Bytes(248, 35, 57),   // red
    Bytes(255, 30, 162),  // pink
    Bytes(253, 149, 40),  // orange
    Bytes(73, 33, 131),   // purple
    Bytes(84, 226, 133),  // green
    Bytes(255, 236, 57),  // yellow
    Bytes(0, 154, 115),   // teal
};

inline constexpr Rgba kGold = Bytes(255, 196, 40);
inline constexpr Rgba kGoldLight = Bytes(255, 228, 110);
inline constexpr Rgba kGoldDeep = Bytes(226, 142, 20);
inline constexpr Rgba kGoldOutline = Bytes(168, 98, 16);
inline constexpr Rgba kInk = Bytes(44, 48, 76);  // outlines: a soft navy, never pure black
inline constexpr Rgba kWhite = Bytes(255, 255, 255);
// The shop's page under its tabs; the shown tab is painted in it to join it.
inline constexpr Rgba kShopPage = Bytes(236, 241, 251);
inline constexpr Rgba kShadow = Bytes(24, 28, 60, 255);

}  // namespace texgen
