#include "engine/render/Etc1Image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

#include "engine/core/Threads.h"
#include "engine/render/PixelImage.h"
#include "engine/services/FileSystem.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'E', 'T', 'C', '1'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 20;
constexpr size_t kMaxFileBytes = PixelImage::kMaxFileBytes;

// The format's luminance modifiers: index 0 and 1 add these, 2 and 3 subtract them.
constexpr int kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Bit 0 of the index picks the small or large step and bit 1 the sign: in table 2, indices 0 to 3
// give 9, 29, -9 and -29.
int Modifier(int table, int index) {
  const int m = kModifiers[table][index & 1];
  return index & 2 ? -m : m;
}

int Clamp255(int v) { return std::clamp(v, 0, 255); }
// Repeating the top bits at the bottom makes the range reach both ends: 31 becomes 248 | 7 = 255,
// and 12 becomes 96 | 3 = 99.
int Expand5(int q) { return (q << 3) | (q >> 2); }
int Expand4(int q) { return (q << 4) | q; }

// Pixel (x, y) of a block is bit x * 4 + y of each index plane.
int PixelBit(int x, int y) { return x * 4 + y; }

// Without flip the halves are columns 0-1 and 2-3; with flip they are rows 0-1 and 2-3.
bool InHalf(int x, int y, bool flip, int half) { return (flip ? y : x) / 2 == half; }

// Colours run row by row (y * 4 + x), while HalfCode::indices runs column by column through
// PixelBit; the two orders must not be mixed.
struct Pixels {
  int rgb[16][3];
};

// One half-block coded against a base colour: its table and the pixel indices.
struct HalfCode {
  int quantised[3] = {0, 0, 0};
  int table = 0;
  long error = LONG_MAX;
  // Entries for pixels of the other half stay 0, and Pack does not read them.
  int indices[16] = {};
};

// Clamps as DecodeBlock does, so the error measured is the error seen. A pixel adds at most 3 *
// 255 * 255 = 195075, so a whole block's sum fits even a 32-bit long.
long PixelError(const int* p, const int* base, int modifier) {
  long e = 0;
  for (int c = 0; c < 3; ++c) {
    const int d = Clamp255(base[c] + modifier) - p[c];
    e += d * d;
  }
  return e;
}

// Codes the half with this quantised base and table, choosing each pixel's index.
HalfCode CodeHalf(const Pixels& px, bool flip, int half, const int quantised[3], int table, int bits) {
  HalfCode code;
  int base[3];
  for (int c = 0; c < 3; ++c) {
    code.quantised[c] = quantised[c];
    base[c] = bits == 5 ? Expand5(quantised[c]) : Expand4(quantised[c]);
  }
  code.table = table;
  code.error = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      if (!InHalf(x, y, flip, half)) continue;
      const int* p = px.rgb[y * 4 + x];
      long best = LONG_MAX;
      for (int i = 0; i < 4; ++i) {
        const long e = PixelError(p, base, Modifier(table, i));
        // On a tie the lower index stays, which keeps the output repeatable.
        if (e < best) {
          best = e;
          code.indices[PixelBit(x, y)] = i;
        }
      }
      code.error += best;
    }
  return code;
}

HalfCode BestTable(const Pixels& px, bool flip, int half, const int quantised[3], int bits) {
  HalfCode best;
  for (int t = 0; t < 8; ++t) {
    HalfCode c = CodeHalf(px, flip, half, quantised, t, bits);
    if (c.error < best.error) best = c;
  }
  return best;
}

// The half's mean colour quantised, then each channel nudged a step either
// way with the best table found for the mean: rounding alone often misses
// the base that the modifiers fit best.
void EncodeHalf(const Pixels& px, bool flip, int half, int bits, HalfCode& unrefined, HalfCode& refined) {
  const int top = (1 << bits) - 1;
  int sum[3] = {0, 0, 0};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (InHalf(x, y, flip, half))
        for (int c = 0; c < 3; ++c) sum[c] += px.rgb[y * 4 + x][c];
  int q[3];
  // Each half has eight pixels. A 5-bit mean of 100 gives 100 * 31 / 255 = 12.16, so q is 12,
  // which expands to 99.
  for (int c = 0; c < 3; ++c) q[c] = std::clamp(static_cast<int>(std::lround(sum[c] / 8.0 * top / 255.0)), 0, top);
  unrefined = BestTable(px, flip, half, q, bits);
  refined = unrefined;
  // Keeping the mean's table costs 27 codings instead of 216. At the range ends clamping repeats
  // some candidates, which changes nothing because only a smaller error replaces the result.
  for (int dr = -1; dr <= 1; ++dr)
    for (int dg = -1; dg <= 1; ++dg)
      for (int db = -1; db <= 1; ++db) {
        const int n[3] = {std::clamp(q[0] + dr, 0, top), std::clamp(q[1] + dg, 0, top), std::clamp(q[2] + db, 0, top)};
        HalfCode c = CodeHalf(px, flip, half, n, unrefined.table, bits);
        if (c.error < refined.error) refined = c;
      }
}

struct BlockCode {
  long error = LONG_MAX;
  bool differential = false;
  bool flip = false;
  HalfCode halves[2];
};

// Differential mode stores the second base as a signed 3-bit step from the first, so each channel
// may differ by -4 to 3: 10 then 13 fits, 10 then 14 does not.
bool DeltaFits(const HalfCode& a, const HalfCode& b) {
  for (int c = 0; c < 3; ++c) {
    const int d = b.quantised[c] - a.quantised[c];
    if (d < -4 || d > 3) return false;
  }
  return true;
}

Etc1Image::Block Pack(const BlockCode& code) {
  uint32_t high = 0, low = 0;
  const HalfCode& a = code.halves[0];
  const HalfCode& b = code.halves[1];
  for (int c = 0; c < 3; ++c) {
    const int shift = 24 - 8 * c;  // R in bits 31..24, G 23..16, B 15..8
    if (code.differential) {
      const int d = b.quantised[c] - a.quantised[c];
      // Masking keeps the step's low three bits in two's complement: base 10 and step -2 give 80 |
      // 6 = 86.
      high |= static_cast<uint32_t>((a.quantised[c] << 3) | (d & 7)) << shift;
    } else {
      high |= static_cast<uint32_t>((a.quantised[c] << 4) | b.quantised[c]) << shift;
    }
  }
  high |= static_cast<uint32_t>(a.table) << 5 | static_cast<uint32_t>(b.table) << 2;
  high |= (code.differential ? 2u : 0u) | (code.flip ? 1u : 0u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const int bit = PixelBit(x, y);
      const int index = code.halves[InHalf(x, y, code.flip, 0) ? 0 : 1].indices[bit];
      // The upper 16 bits of the low word collect each index's sign bit and the lower 16 its size
      // bit.
      low |= static_cast<uint32_t>(index >> 1) << (16 + bit);
      low |= static_cast<uint32_t>(index & 1) << bit;
    }
  // Block bytes go out most significant first on any machine, unlike the file header, which PutU32
  // writes least significant first.
  Etc1Image::Block out;
  for (int i = 0; i < 4; ++i) {
    out[size_t(i)] = static_cast<uint8_t>(high >> (24 - 8 * i));
    out[size_t(4 + i)] = static_cast<uint8_t>(low >> (24 - 8 * i));
  }
  return out;
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

uint32_t GetU32(std::string_view in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + size_t(i)])) << (8 * i);
  return v;
}

// Counts the halvings down to 1x1: 8x2 passes through 4x1 and 2x1, which makes 4 levels.
int LevelCount(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++levels;
  }
  return levels;
}

}  // namespace

// The comparison is case-sensitive, and a path that is nothing but the extension does not count.
bool Etc1Image::IsEtc1Path(std::string_view path) {
  return path.size() > kExtension.size() && path.substr(path.size() - kExtension.size()) == kExtension;
}

// Rounds each side up to whole blocks: 5x3 needs 2 x 1 blocks or 16 bytes, and even 1x1 needs 8.
size_t Etc1Image::LevelBytes(int width, int height) {
  return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * 8;
}

Etc1Image::Block Etc1Image::EncodeBlock(std::span<const uint8_t, 64> rgba) {
  Pixels px;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) px.rgb[i][c] = rgba[size_t(i * 4 + c)];
  BlockCode best;
  for (const bool flip : {false, true}) {
    // The unrefined halves are kept because refining each half alone can push the two bases too
    // far apart for differential mode.
    HalfCode diff[2][2], individual[2][2];  // [half][unrefined, refined]
    for (int half = 0; half < 2; ++half) {
      EncodeHalf(px, flip, half, 5, diff[half][0], diff[half][1]);
      EncodeHalf(px, flip, half, 4, individual[half][0], individual[half][1]);
    }
    auto consider = [&](const HalfCode& a, const HalfCode& b, bool differential) {
      if (differential && !DeltaFits(a, b)) return;
      const long error = a.error + b.error;
      if (error < best.error) best = {error, differential, flip, {a, b}};
    };
    // Tries all four pairings of refined and unrefined halves. If none fits the step range, the
    // individual candidate below, which has no such limit, still gives a result.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) consider(diff[0][i], diff[1][j], true);
    consider(individual[0][1], individual[1][1], false);
  }
  return Pack(best);
}

void Etc1Image::DecodeBlock(const Block& block, std::span<uint8_t, 64> rgba) {
  uint32_t high = 0, low = 0;
  for (int i = 0; i < 4; ++i) {
    high = high << 8 | block[size_t(i)];
    low = low << 8 | block[size_t(4 + i)];
  }
  const bool differential = high & 2u;
  const bool flip = high & 1u;
  const int tables[2] = {static_cast<int>(high >> 5 & 7), static_cast<int>(high >> 2 & 7)};
  int base[2][3];
  for (int c = 0; c < 3; ++c) {
    const int field = static_cast<int>(high >> (24 - 8 * c) & 0xff);
    if (differential) {
      const int q = field >> 3;
      // Sign-extends the three step bits: 6 becomes -2, while 3 stays 3.
      const int d = (field & 7) >= 4 ? (field & 7) - 8 : (field & 7);
      base[0][c] = Expand5(q);
      // Blocks from Pack stay within 0 to 31 here, since both bases were clamped to that range;
      // for other input the mask wraps the sum so that Expand5 still gets five bits.
      base[1][c] = Expand5((q + d) & 31);
    } else {
      base[0][c] = Expand4(field >> 4);
      base[1][c] = Expand4(field & 15);
    }
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const int bit = PixelBit(x, y);
      const int index = static_cast<int>((low >> (16 + bit) & 1) << 1 | (low >> bit & 1));
      const int half = InHalf(x, y, flip, 0) ? 0 : 1;
      uint8_t* p = &rgba[size_t((y * 4 + x) * 4)];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(Clamp255(base[half][c] + Modifier(tables[half], index)));
      p[3] = 255;
    }
}

Etc1Image Etc1Image::Encode(int width, int height, std::span<const std::vector<uint8_t>> rgbaLevels) {
  Etc1Image image;
  image.width_ = width;
  image.height_ = height;
  int w = width, h = height;
  for (const std::vector<uint8_t>& pixels : rgbaLevels) {
    if (pixels.size() != static_cast<size_t>(w) * h * 4) break;  // not this level's size: the chain ends here
    std::vector<uint8_t> blocks(LevelBytes(w, h));
    const int rows = (h + 3) / 4, across = (w + 3) / 4;
    // Rows of blocks share nothing: each worker codes every n-th.
    auto codeRows = [&, w, h](int first, int step) {
      std::array<uint8_t, 64> tile;
      for (int row = first; row < rows; row += step)
        for (int column = 0; column < across; ++column) {
          // A partial block repeats the level's edge pixels.
          for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
              const size_t from =
                  (static_cast<size_t>(std::min(row * 4 + y, h - 1)) * w + std::min(column * 4 + x, w - 1)) * 4;
              std::memcpy(&tile[size_t((y * 4 + x) * 4)], &pixels[from], 4);
            }
          const Block b = EncodeBlock(tile);
          std::memcpy(&blocks[(static_cast<size_t>(row) * across + column) * 8], b.data(), 8);
        }
    };
    const int workers =
        Threads::kWorkers ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u)) : 1;
    std::vector<std::future<void>> running;
    for (int i = 1; i < workers; ++i) running.push_back(std::async(Threads::kAsyncLaunch, codeRows, i, workers));
    codeRows(0, workers);
    for (std::future<void>& f : running) f.get();
    image.levels_.push_back(std::move(blocks));
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return image;
}

std::vector<uint8_t> Etc1Image::DecodeLevel(size_t level) const {
  if (level >= levels_.size()) return {};
  // Shifting gives the same sizes as Encode's repeated halving: 13 >> 2 is 3, just as 13, 6, 3.
  const int w = std::max(1, width_ >> level), h = std::max(1, height_ >> level);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  const int blocksAcross = (w + 3) / 4;
  std::array<uint8_t, 64> tile;
  for (int by = 0; by < h; by += 4)
    for (int bx = 0; bx < w; bx += 4) {
      Block b;
      std::memcpy(b.data(), &levels_[level][static_cast<size_t>((by / 4) * blocksAcross + bx / 4) * 8], 8);
      DecodeBlock(b, tile);
      // The extra bounds drop the padding pixels of partial blocks at the right and last edges.
      for (int y = 0; y < 4 && by + y < h; ++y)
        for (int x = 0; x < 4 && bx + x < w; ++x)
          std::memcpy(&rgba[(static_cast<size_t>(by + y) * w + bx + x) * 4], &tile[size_t((y * 4 + x) * 4)], 4);
    }
  return rgba;
}

bool Etc1Image::Save(const std::string& path, std::string* why) const {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(width_));
  PutU32(out, static_cast<uint32_t>(height_));
  PutU32(out, static_cast<uint32_t>(levels_.size()));
  for (const std::vector<uint8_t>& level : levels_)
    out.append(reinterpret_cast<const char*>(level.data()), level.size());
  return FileSystem::WriteWholeFile(path, out, why);
}

std::optional<Etc1Image> Etc1Image::Load(const std::string& path, std::string* why) {
  std::string reason;
  std::optional<std::string> file = FileSystem::ReadWholeFile(path, kMaxFileBytes, &reason);
  if (!file) {
    if (why) *why = reason.empty() ? "no such file" : reason;
    return std::nullopt;
  }
  return Parse(*file, why);
}

std::optional<Etc1Image> Etc1Image::Parse(std::string_view bytes, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<Etc1Image> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not an ETC1 texture");
  if (const uint32_t version = GetU32(bytes, 4); version != kVersion)
    return fail("ETC1 texture version " + std::to_string(version) + " (this game reads " + std::to_string(kVersion) +
                ")");
  const uint32_t width = GetU32(bytes, 8), height = GetU32(bytes, 12), levels = GetU32(bytes, 16);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return fail(size + " is not a texture size");
  // A device without ETC1 decodes every level to RGBA.
  if (size_t(width) * height > PixelImage::kMaxPixels)
    return fail(size + " is more than the " + std::to_string(PixelImage::kMaxPixels) + " pixels a texture may have");
  Etc1Image image;
  image.width_ = static_cast<int>(width);
  image.height_ = static_cast<int>(height);
  if (levels == 0 || levels > static_cast<uint32_t>(LevelCount(image.width_, image.height_)))
    return fail(std::to_string(levels) + " levels for " + size);
  // Every level's size from the header first, so a short or padded file is refused before any is copied.
  std::vector<size_t> sizes;
  size_t expected = kHeaderBytes;
  for (uint32_t level = 0; level < levels; ++level) {
    sizes.push_back(LevelBytes(std::max(1, image.width_ >> level), std::max(1, image.height_ >> level)));
    expected += sizes.back();
  }
  if (bytes.size() > expected) return fail(std::to_string(bytes.size() - expected) + " bytes after the last level");
  size_t at = kHeaderBytes;
  for (size_t level = 0; level < sizes.size(); ++level) {
    at += sizes[level];
    if (bytes.size() < at) return fail("ends inside level " + std::to_string(level));
  }
  at = kHeaderBytes;
  for (const size_t n : sizes) {
    image.levels_.emplace_back(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + n));
    at += n;
  }
  return image;
}

}  // namespace engine
