// libFuzzer target: an inventory file's text read as skins and as themes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/shop/JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto skins = game::JsonHelper::FromJsonSkins(text, &error)) (void)game::JsonHelper::ToJson(*skins);
  if (auto themes = game::JsonHelper::FromJsonThemes(text, &error)) (void)game::JsonHelper::ToJson(*themes);
  return 0;
}
