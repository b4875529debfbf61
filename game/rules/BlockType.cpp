/*
 * Answers lookups between an owner and its letter, name or display name by scanning the owner
 * table, so a new row there reaches each function here.
 */
#include "game/rules/BlockType.h"

namespace game {
namespace {
const OwnerInfo* Find(BlockType type) {
  for (const OwnerInfo& o : kOwners)
    if (o.type == type) return &o;
  return nullptr;
}
}  // namespace

std::string_view BlockTypeName(BlockType type) {
  const OwnerInfo* o = Find(type);
  return o ? o->name : "Null";
}

std::string_view DisplayName(BlockType type) {
  const OwnerInfo* o = Find(type);
  return o ? o->display : "Paris";
}

std::optional<BlockType> OwnerFromLetter(char letter) {
  for (const OwnerInfo& o : kOwners)
    if (o.letter == letter) return o.type;
  return std::nullopt;
}

std::optional<BlockType> OwnerFromName(std::string_view name) {
  for (const OwnerInfo& o : kOwners)
    if (o.name == name) return o.type;
  // Null has no row in the table, so its name is matched separately.
  if (name == "Null") return BlockType::Null;
  return std::nullopt;
}

}  // namespace game
