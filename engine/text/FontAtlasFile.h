#pragma once
// A built Font stored as one file: the distance-field atlas (zlib-packed),
// every glyph's metrics and the kerning pairs, so the game loads at start the
// atlas the build made instead of rendering every glyph again. Reading checks
// every size, range and a checksum: a damaged file is refused, never trusted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

class FontAtlasFile {
 public:
  static constexpr const char* kDefaultName = "Fonts/Default.sdffont";  // under the asset folder
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  static std::vector<std::uint8_t> Encode(const Font& font);
  // Nullopt with the reason in `why` when the bytes are not a whole, valid font.
  static std::optional<Font> Decode(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);

  static bool Save(const Font& font, const std::string& path, std::string* why = nullptr);
  static std::optional<Font> Load(const std::string& path, std::string* why = nullptr);
  // The atlas file when it loads, else (after one log line saying why) the
  // font built from the TTF, as Font::Load does.
  static Font LoadOrBuild(const std::string& atlasPath, const std::string& ttfPath);
};

}  // namespace engine
