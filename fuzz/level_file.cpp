// libFuzzer target: a level file through the loader, the design checks and
// one spread of its board, as the level tool and the game take it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/rules/LevelChecks.h"
#include "game/rules/LevelLoader.h"
#include "game/rules/WaveSpread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > game::LevelLoader::kMaxFileBytes) return -1;  // LoadFile refuses these unread
  const game::LevelLoadResult r =
      game::LevelLoader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  for (const game::LevelError& e : r.errors) (void)e.ToString();
  if (!r.level) return 0;
  (void)game::LevelChecks::Warnings(*r.level);
  game::BoardState board = r.level->MakeBoard();
  for (std::int32_t cube : r.level->TrayCubes())
    for (int tile = 0; tile < board.TileCount(); ++tile)
      if (board.IsEmpty(tile)) {
        board.PlaceTile(tile, cube);
        break;
      }
  game::WaveSpread().Run(board);
  return 0;
}
