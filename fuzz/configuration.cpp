// libFuzzer target: the configuration file read and its curves evaluated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/LevelAssetConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static's initialiser runs once per process, on the first input.
  static const bool quiet = (engine::Log::SetQuiet(true), true);
  (void)quiet;
  // libFuzzer calls this function many times in one process, so the log history is cleared before
  // each input.
  engine::Log::ClearHistory();
  const game::LevelAssetConfig c =
      game::LevelAssetConfig::Read(std::string_view(reinterpret_cast<const char*>(data), size), "LevelAsset.json");
  for (float t : {0.0f, 0.5f, 1.0f}) (void)(c.cashSendCurve.Evaluate(t) + c.slowMotionCurve.Evaluate(t));
  return 0;
}
