// The cube palette: the configuration and the painted atlas share it, and
// whatever colour the wheel gives, the player's stays apart from every
// opponent's, for colour-blind eyes too.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/CubeLook.h"
#include "game/rules/BlockType.h"
#include "tools/texgen/ColourVision.h"
#include "tools/texgen/Palette.h"

namespace {

using texgen::Deficiency;

TEST(CubePalette, TheConfigurationListsThePaintedColours) {
  // Reads the configuration from the source tree, not from the build's asset folder.
  std::ifstream in(std::string(CUBEFLOOD_SOURCE_DIR) + "/assets/Scriptables/LevelAsset.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str());
  const auto& mats = j.at("beveledBoxMats");
  // Must stop on a mismatch, since the loop indexes both lists with the same counter.
  ASSERT_EQ(mats.size(), texgen::kCubeColours.size());
  for (size_t i = 0; i < mats.size(); ++i) {
    const texgen::Rgba c = texgen::kCubeColours[i];
    // Room for '#', six digits and the terminator. A channel of 0.2 becomes 51 and prints as 33;
    // the comparison is on text, so the configuration has to use upper-case digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    EXPECT_EQ(mats[i].get<std::string>(), hex) << "column " << i;
  }
}

TEST(CubePalette, ColourDifferenceMatchesKnownPairs) {
  // Reference pairs of the CIEDE2000 formula's published test data.
  struct Case {
    texgen::vision_detail::Lab p, q;
    double expected;
  };
  const Case cases[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  // The expected values carry four decimals, so the tolerance leaves room for rounding but not for
  // a wrong term.
  for (const Case& c : cases) EXPECT_NEAR(texgen::DeltaE2000(c.p, c.q), c.expected, 1e-3);
}

TEST(CubePalette, ThePlayersFirstColourStaysApartFromEveryOpponentForColourBlindEyes) {
  constexpr double kApart = 20.0;  // CIEDE2000: told apart at a glance
  const struct {
    Deficiency kind;
    const char* name;
  } kinds[] = {{Deficiency::None, "normal"},
               {Deficiency::Protanopia, "protanopia"},
               {Deficiency::Deuteranopia, "deuteranopia"},
               {Deficiency::Tritanopia, "tritanopia"}};
  const texgen::Rgba player = texgen::kCubeColours[0];
  // Normal sight is held to the same limit as the three deficiencies. Only pairs with colour 0 are
  // measured, so two opponents may still look alike without failing here.
  for (const auto& k : kinds)
    for (int opponent = 1; opponent <= 4; ++opponent) {
      // Colours 1 to 4 are the opponents; later columns are not compared.
      double d = texgen::ApparentDifference(player, texgen::kCubeColours[static_cast<size_t>(opponent)], k.kind);
      EXPECT_GE(d, kApart) << k.name << ", opponent column " << opponent;
    }
}

// The wheel can give any of the eight colours, and the rivals take the
// columns after the player's, so every pair of colours meets as player and
// rival somewhere. Normal vision keeps them apart at a glance; under the full
// dichromacy simulations eight colours cannot all be 20 apart without turning
// them grey, so there they are asked to stay clearly apart side by side.
TEST(CubePalette, EveryWheelColourKeepsThePlayerApartFromEveryRival) {
  constexpr double kApart = 20.0;
  constexpr double kApartColourBlind = 12.0;
  std::vector<glm::vec4> palette;
  for (const texgen::Rgba c : texgen::kCubeColours) palette.push_back({c.r, c.g, c.b, c.a});
  const struct {
    Deficiency kind;
    const char* name;
    double apart;
  } kinds[] = {{Deficiency::None, "normal", kApart},
               {Deficiency::Protanopia, "protanopia", kApartColourBlind},
               {Deficiency::Deuteranopia, "deuteranopia", kApartColourBlind},
               {Deficiency::Tritanopia, "tritanopia", kApartColourBlind}};
  auto rgba = [](glm::vec4 c) { return texgen::Rgba{c.r, c.g, c.b, c.a}; };
  for (int colour = 0; colour < game::CubeLook::kColumns; ++colour) {
    const glm::vec4 player = game::CubeLook::For(game::BlockType::Player, colour, 0, palette).colour;
    for (int rival = 1; rival < game::kOwnerCount; ++rival) {
      const auto owner = static_cast<game::BlockType>(rival);
      const glm::vec4 theirs = game::CubeLook::For(owner, colour, 0, palette).colour;
      for (const auto& k : kinds) {
        const double d = texgen::ApparentDifference(rgba(player), rgba(theirs), k.kind);
        EXPECT_GE(d, k.apart) << k.name << ": wheel colour " << colour << " against " << game::DisplayName(owner);
      }
    }
  }
}

}  // namespace
