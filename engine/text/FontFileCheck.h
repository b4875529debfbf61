#pragma once
// The checks a font file must pass before stb_truetype reads it. stb_truetype
// trusts every offset and count in the file, so a truncated or hostile font
// would make it read out of bounds, recurse for ever or assert; this walks
// the same structures it will walk, bounds first. Stateless.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class FontFileCheck {
 public:
  // Largest font file read; DejaVu Sans Bold is 0.7 MB, big CJK fonts ~20 MB.
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  // Bounds that keep one glyph's distance field small and quick to build.
  static constexpr int kMaxGlyphEms = 4;        // glyph box, each way
  static constexpr int kMaxGlyphPoints = 4096;  // outline points, composites expanded
  static constexpr int kMaxCompositeDepth = 8;

  // Empty when stb_truetype may read data (TrueType outlines through the cmap
  // subtable it will pick, formats 4 and 12); otherwise what is wrong, for a
  // message. The font's GPOS table is not checked: the caller must not let
  // stb_truetype read it (the legacy kern table is checked and used instead).
  static std::string Problem(std::span<const std::uint8_t> data);
};

}  // namespace engine
