// fontgen: renders a TTF's glyphs into the game's distance-field atlas and
// writes it as one font atlas file.
//   fontgen --ttf FONT.ttf --out FILE
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontAtlasFile.h"

int main(int argc, char** argv) {
  std::string ttf, out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--ttf" || arg == "--out") && i + 1 < argc) {
      (arg == "--ttf" ? ttf : out) = argv[++i];
    } else {
      std::fprintf(stderr, "fontgen: unknown or incomplete argument '%s'\nusage: fontgen --ttf FONT.ttf --out FILE\n",
                   argv[i]);
      return 2;
    }
  }
  if (ttf.empty() || out.empty()) {
    std::fprintf(stderr, "usage: fontgen --ttf FONT.ttf --out FILE\n");
    return 2;
  }
  engine::Log::SetQuiet(true);
  const engine::Font font = engine::Font::Load(ttf);
  // The built-in glyphs are the game's own fallback; shipping them as the
  // font would hide a missing TTF for good.
  if (font.IsBuiltIn()) {
    std::fprintf(stderr, "fontgen: cannot use '%s' as a TrueType font\n", ttf.c_str());
    return 1;
  }
  std::string why;
  if (!engine::FontAtlasFile::Save(font, out, &why)) {
    std::fprintf(stderr, "fontgen: %s\n", why.c_str());
    return 1;
  }
  std::printf("fontgen: %s, atlas %dx%d, built in %.0f ms\n", out.c_str(), font.AtlasWidth(), font.AtlasHeight(),
              font.BuildMilliseconds());
  return 0;
}
