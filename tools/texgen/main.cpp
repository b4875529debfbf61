// texgen: paints the game's textures into a folder, or the web app's icons.
//   texgen --out DIR [--preview FILE] [--painted DIR]
//     --painted: the compressed textures as painted, in PNG, for checking
//   texgen --icons DIR
// Every PNG is 8-bit RGBA with straight (non-premultiplied) alpha; opaque
// textures are written as ETC1 with their mipmaps (.etc1) instead.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Etc1Image.h"
#include "engine/render/MipChain.h"
#include "tools/texgen/AppIcon.h"
#include "tools/texgen/ContactSheet.h"
#include "tools/texgen/CubeAtlas.h"
#include "tools/texgen/Image.h"
#include "tools/texgen/SpriteAtlas.h"
#include "tools/texgen/ThemeTiles.h"
#include "tools/texgen/UiSprites.h"

namespace {

constexpr int kPreviewGap = 16;
// This and the two shrink factors below are divisors: Preview passes them to Place and also
// divides its layout sizes by them, so spacing follows when one changes.
constexpr int kPreviewThemeShrink = 2;
// Board mock-ups: 3 x 3 tiles at phone-like size with a few cubes on them.
constexpr int kMockTiles = 3;
constexpr int kMockTileShrink = 4;
constexpr int kMockCubeShrink = 3;
// The sizes a web app manifest needs: the launcher's and the splash screen's.
constexpr int kIconSmall = 192;
constexpr int kIconLarge = 512;

// The 2 becomes the exit code for a bad command line; main returns 1 when creating a folder,
// packing or writing fails.
int Usage() {
  std::fprintf(stderr, "usage: texgen --out DIR [--preview FILE] [--painted DIR] | --icons DIR\n");
  return 2;
}

// Rows bottom first, as the game uploads them, with the box-filtered mip chain.
bool WriteEtc1(const texgen::Image& image, const std::filesystem::path& path) {
  const int w = image.Width(), h = image.Height();
  // Starts with one zeroed full-size RGBA level. The cast makes the product size_t rather than
  // int.
  std::vector<std::vector<uint8_t>> levels(1, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4));
  // Copies whole rows in reverse order: with h = 4, row 0 of the level comes from image row 3. The
  // flip has to precede the mip build so that every level has the same orientation.
  for (int y = 0; y < h; ++y) std::copy_n(image.Pixel(0, h - 1 - y), size_t(w) * 4, &levels[0][size_t(y) * w * 4]);
  // The range expression is evaluated once, before levels grows, so levels[0] is read before any
  // push_back can reallocate the outer vector.
  for (std::vector<uint8_t>& mip : engine::MipChain::Build(levels[0], w, h, 4)) levels.push_back(std::move(mip));
  std::string why;
  if (engine::Etc1Image::Encode(w, h, levels).Save(path.string(), &why)) return true;
  std::fprintf(stderr, "texgen: cannot write %s: %s\n", path.string().c_str(), why.c_str());
  return false;
}

bool Write(const texgen::Image& image, const std::filesystem::path& path) {
  std::string error;
  if (image.WritePng(path.string(), error)) return true;
  std::fprintf(stderr, "texgen: %s\n", error.c_str());
  return false;
}

bool WriteText(const std::string& text, const std::filesystem::path& path) {
  // Binary mode keeps each "\n" a single byte on every platform.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so the test below catches a failed open, a failed write and a disk
  // that fills up only at the flush.
  file.close();
  if (file) return true;
  std::fprintf(stderr, "texgen: %s: cannot write\n", path.string().c_str());
  return false;
}

texgen::Image Preview(const texgen::Image& cubes, const std::vector<texgen::Image>& themes, const texgen::Image& ui,
                      const texgen::Image& guide) {
  const int themeSize = texgen::ThemeTiles::kSize / kPreviewThemeShrink;
  const int cubesSize = cubes.Width() / 2;
  const int width = kPreviewGap * 3 + cubesSize + 3 * themeSize + 2 * kPreviewGap;
  const int mockHeight = 5 * (texgen::ThemeTiles::kSize / kMockTileShrink * kMockTiles + kPreviewGap / 2);
  const int height = kPreviewGap * 3 + cubesSize + std::max(ui.Height() / 2 + guide.Height(), mockHeight);
  texgen::ContactSheet sheet(std::max(width, ui.Width() / 2 + 2 * kPreviewGap), height + kPreviewGap);
  sheet.Place(cubes, kPreviewGap, kPreviewGap, 2);
  for (size_t i = 0; i < themes.size(); ++i) {
    const int column = static_cast<int>(i % 3);
    const int row = static_cast<int>(i / 3);
    sheet.Place(themes[i], 2 * kPreviewGap + cubesSize + column * (themeSize + kPreviewGap / 2),
                kPreviewGap + row * (themeSize + kPreviewGap / 2), kPreviewThemeShrink);
  }
  const int uiTop = 2 * kPreviewGap + cubesSize;
  // White sprites need a coloured backdrop to be seen.
  texgen::Image backdrop(ui.Width() / 2, ui.Height() / 2 + guide.Height() + kPreviewGap);
  for (int y = 0; y < backdrop.Height(); ++y) {
    for (int x = 0; x < backdrop.Width(); ++x) {
      uint8_t* px = backdrop.Pixel(x, y);
      px[0] = 120;
      px[1] = 146;
      px[2] = 200;
      px[3] = 255;
    }
  }
  sheet.Place(backdrop, kPreviewGap, uiTop);
  sheet.Place(ui, kPreviewGap, uiTop, 2);
  for (int i = 0; i < 6; ++i) sheet.Place(guide, kPreviewGap + i * guide.Width(), uiTop + ui.Height() / 2);

  const int tile = texgen::ThemeTiles::kSize / kMockTileShrink;
  const int board = tile * kMockTiles;
  const int cell = texgen::CubeAtlas::kCell;
  const int cube = cell / kMockCubeShrink;
  const int mockLeft = 2 * kPreviewGap + cubesSize;
  for (size_t i = 0; i < themes.size(); ++i) {
    const int bx = mockLeft + static_cast<int>(i % 2) * (board + kPreviewGap);
    const int by = uiTop + static_cast<int>(i / 2) * (board + kPreviewGap / 2);
    for (int ty = 0; ty < kMockTiles; ++ty)
      for (int tx = 0; tx < kMockTiles; ++tx) sheet.Place(themes[i], bx + tx * tile, by + ty * tile, kMockTileShrink);
    for (int k = 0; k < 4; ++k) {
      const int colour = static_cast<int>((i + static_cast<size_t>(k) * 3) % 8);
      const int skin = k == 3 ? static_cast<int>(i % 8) : 0;
      const texgen::Image face = cubes.Crop(colour * cell, cubes.Height() - (skin + 1) * cell, cell, cell);
      const int slot = (k * 4 + static_cast<int>(i)) % (kMockTiles * kMockTiles);
      sheet.Place(face, bx + (slot % kMockTiles) * tile + (tile - cube) / 2,
                  by + (slot / kMockTiles) * tile + (tile - cube) / 2, kMockCubeShrink);
    }
  }
  return sheet.Page();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::filesystem::path preview;
  std::filesystem::path icons;
  std::filesystem::path painted;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option needs a value after it; as the last argument it falls through to the error. The
    // value is taken as it stands, even if it begins with dashes, and a repeated option keeps the
    // last one.
    if ((arg == "--out" || arg == "--preview" || arg == "--icons" || arg == "--painted") && i + 1 < argc) {
      (arg == "--out" ? out : arg == "--preview" ? preview : arg == "--icons" ? icons : painted) = argv[++i];
    } else {
      std::fprintf(stderr, "texgen: unknown or incomplete argument '%s'\n", argv[i]);
      return Usage();
    }
  }
  // Equal means both folders were given or neither was; exactly one selects the mode.
  if (out.empty() == icons.empty()) return Usage();
  std::error_code ec;
  if (!icons.empty()) {
    std::filesystem::create_directories(icons, ec);
    bool ok = !ec;
    // With ok on the left, the first failure skips painting and writing the remaining icons. The
    // texture run below puts ok on the right instead, so one failed write doesn't stop the others.
    ok = ok && Write(texgen::AppIcon::Paint(kIconSmall, false), icons / "icon-192.png");
    ok = ok && Write(texgen::AppIcon::Paint(kIconLarge, false), icons / "icon-512.png");
    ok = ok && Write(texgen::AppIcon::Paint(kIconLarge, true), icons / "icon-maskable-512.png");
    if (!ok) std::fprintf(stderr, "texgen: cannot write the icons into %s\n", icons.string().c_str());
    return ok ? 0 : 1;
  }
  std::filesystem::create_directories(out, ec);
  // A successful call clears ec, so the second folder is tried only if the first worked; otherwise
  // the first error would be lost.
  if (!ec && !painted.empty()) std::filesystem::create_directories(painted, ec);
  if (ec) {
    std::fprintf(stderr, "texgen: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();

  // Writes the ETC1 file first and keeps its result, so a failure there still leaves the PNG
  // written for checking. True only if everything asked for was written.
  auto writeOpaque = [&](const texgen::Image& image, const std::string& name) {
    const bool shipped = WriteEtc1(image, out / (name + ".etc1"));
    return (painted.empty() || Write(image, painted / (name + ".png"))) && shipped;
  };
  const texgen::Image cubes = texgen::CubeAtlas::Paint();
  bool ok = writeOpaque(cubes, "CubeAtlas");

  std::vector<texgen::Image> themes;
  for (int theme = 0; theme < texgen::ThemeTiles::kThemeCount; ++theme) {
    themes.push_back(texgen::ThemeTiles::Paint(theme).ToImage());
    ok = writeOpaque(themes.back(), "Theme" + std::to_string(theme)) && ok;
  }

  const texgen::SpriteAtlas::Result ui = texgen::SpriteAtlas::Pack(texgen::UiSprites::PaintAll());
  // Unlike a failed write, a failed pack of the UI atlas ends the run at once: the splash atlas,
  // guide line and preview aren't made, while the textures already written stay.
  if (!ui.ok) {
    std::fprintf(stderr, "texgen: %s\n", ui.error.c_str());
    return 1;
  }
  ok = Write(ui.image, out / "UiAtlas.png") && ok;
  // The index comes from the same Pack result as the PNG above, so the two files belong together
  // and must be replaced together.
  ok = WriteText(ui.index.dump(2) + "\n", out / "UiAtlas.json") && ok;
  const texgen::SpriteAtlas::Result splash = texgen::SpriteAtlas::Pack(texgen::UiSprites::PaintSplash());
  // If packing failed, neither splash file is written and ok turns false, but the run goes on to
  // the guide line.
  ok = splash.ok && Write(splash.image, out / "SplashAtlas.png") && ok;
  ok = splash.ok && WriteText(splash.index.dump(2) + "\n", out / "SplashAtlas.json") && ok;

  texgen::Image guide = texgen::UiSprites::PaintGuideLine().ToImage();
  // Works in place, so it has to come before both the write and the preview.
  guide.BleedTransparent();
  ok = Write(guide, out / "GuideLine.png") && ok;

  // Built from the images in memory, so losses from ETC1 compression don't show in it.
  if (!preview.empty()) ok = Write(Preview(cubes, themes, ui.image, guide), preview) && ok;

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("texgen: painted into %s in %.2f s\n", out.string().c_str(), seconds);
  return ok ? 0 : 1;
}
