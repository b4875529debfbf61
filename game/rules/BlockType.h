#pragma once
// The owner of a tile or cube, and the one table that names each owner: its
// level-file letter, its name in reports and its display name on the score board.
#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class BlockType : int { Null = -1, Player = 0, RedEnemy = 1, PinkEnemy = 2, OrangeEnemy = 3, PurpleEnemy = 4 };

inline constexpr int kOwnerCount = 5;  // Player and the four opponents

struct OwnerInfo {
  BlockType type;
  char letter;               // in level files
  std::string_view name;     // enumerator name, used in reports
  std::string_view display;  // shown on the score board
};

inline constexpr std::array<OwnerInfo, kOwnerCount> kOwners{{
    {BlockType::Player, 'Y', "Player", "YOU"},
    {BlockType::RedEnemy, 'R', "RedEnemy", "Tina"},
    {BlockType::PinkEnemy, 'P', "PinkEnemy", "Agnes"},
    {BlockType::OrangeEnemy, 'O', "OrangeEnemy", "Nancy"},
    {BlockType::PurpleEnemy, 'V', "PurpleEnemy", "Rebecca"},
}};

// "Null" for the empty owner and for values outside the enumeration.
std::string_view BlockTypeName(BlockType type);
// The score board's name; "Paris" for anything that is not an owner.
std::string_view DisplayName(BlockType type);
std::optional<BlockType> OwnerFromLetter(char letter);
std::optional<BlockType> OwnerFromName(std::string_view name);

}  // namespace game
