#include "engine/text/FontAtlasFile.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "engine/core/Log.h"

// stb_image_write's deflate, compiled with its implementation; its header
// declares it only there.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLength, int* outLength, int quality);

namespace engine {
namespace {

constexpr char kMagic[8] = {'C', 'F', 'S', 'D', 'F', 'N', 'T', '1'};
// Raise this when a field's order or width changes: Decode refuses other values before it reads
// the header.
constexpr std::uint32_t kVersion = 1;
// Decode tests these limits before the allocation or loop that depends on them. With both sides at
// most 4096, width * height is at most 16777216 and fits an int.
constexpr int kMaxAtlasSide = 4096;
constexpr std::uint32_t kMaxGlyphs = 1u << 16;
constexpr std::uint32_t kMaxKerningPairs = 1u << 20;
constexpr int kZlibQuality = 8;

std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Appends the raw bytes of each value with no padding between fields, so the type passed to Put
// decides the width in the file.
class Writer {
 public:
  template <class T>
  void Put(T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  std::vector<std::uint8_t> bytes;
};

// Reads values back in the order Writer put them. at_ never passes size_, because each step
// compares the bytes left before it advances, so size_ - at_ cannot wrap.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  bool Get(T& value) {
    if (size_ - at_ < sizeof(T)) return false;
    // Copied rather than cast because fields are not aligned: the one-byte flag at offset 12 puts
    // the next float at offset 13.
    std::memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // Overload resolution prefers this to the template for floats, so an infinity or NaN counts as a
  // failed read. The explicit Get<float> reaches the template instead of calling itself.
  bool Get(float& value) {
    if (!Get<float>(value)) return false;
    return std::isfinite(value);
  }
  const std::uint8_t* Take(std::size_t n) {
    if (size_ - at_ < n) return nullptr;
    const std::uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::optional<Font> Refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return std::nullopt;
}

bool Inside(const glm::vec2& uv) { return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f; }

}  // namespace

// Needs the atlas pixels, so call it before DropAtlasPixels. After that the sizes are still
// written, and Decode would refuse pixels that do not fill them.
std::vector<std::uint8_t> FontAtlasFile::Encode(const Font& font) {
  Writer w;
  for (char c : kMagic) w.Put(c);
  w.Put(kVersion);
  w.Put(std::uint8_t(font.builtIn_ ? 1 : 0));
  w.Put(font.basePixelSize_);
  w.Put(font.ascent_);
  w.Put(font.descent_);
  w.Put(font.lineGap_);
  w.Put(std::int32_t(font.atlasWidth_));
  w.Put(std::int32_t(font.atlasHeight_));
  w.Put(std::uint32_t(font.glyphs_.size()));
  for (const FontGlyph& g : font.glyphs_) {
    w.Put(std::uint32_t(g.codepoint));
    for (float f : {g.advance, g.bearing, g.quadMin.x, g.quadMin.y, g.quadMax.x, g.quadMax.y, g.uvTopLeft.x,
                    g.uvTopLeft.y, g.uvBottomRight.x, g.uvBottomRight.y})
      w.Put(f);
    for (int i : {g.atlasX, g.atlasY, g.atlasWidth, g.atlasHeight}) w.Put(std::int32_t(i));
  }
  // Aliases (the built-in set's accented letters) point at another glyph.
  std::vector<std::pair<char32_t, int>> aliases;
  // Entries whose glyph carries the same code point are left out, since IndexGlyphs rebuilds them
  // from the glyphs when decoding.
  for (const auto& [c, index] : font.otherIndex_)
    if (font.glyphs_[std::size_t(index)].codepoint != c) aliases.emplace_back(c, index);
  w.Put(std::uint32_t(aliases.size()));
  for (const auto& [c, index] : aliases) {
    w.Put(std::uint32_t(c));
    w.Put(std::uint32_t(index));
  }
  w.Put(std::uint32_t(font.kerning_.size()));
  for (const auto& [key, advance] : font.kerning_) {
    w.Put(std::uint64_t(key));
    w.Put(advance);
  }
  int packedSize = 0;
  unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(font.atlas_.data()), int(font.atlas_.size()),
                                             &packedSize, kZlibQuality);
  // A failed pack is written as size 0, which Decode refuses because nothing unpacks to width *
  // height bytes.
  w.Put(std::uint32_t(packed ? packedSize : 0));
  if (packed) {
    w.bytes.insert(w.bytes.end(), packed, packed + packedSize);
    std::free(packed);
  }
  w.Put(Fnv1a(w.bytes.data(), w.bytes.size()));
  // A member of a local is not moved implicitly, so without std::move the whole buffer would be
  // copied.
  return std::move(w.bytes);
}

std::optional<Font> FontAtlasFile::Decode(const std::vector<std::uint8_t>& bytes, std::string* why) {
  const auto start = std::chrono::steady_clock::now();
  if (bytes.size() < sizeof(kMagic) + 2 * sizeof(std::uint32_t)) return Refuse(why, "too short");
  std::uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + bytes.size() - sizeof(stored), sizeof(stored));
  if (Fnv1a(bytes.data(), bytes.size() - sizeof(stored)) != stored) return Refuse(why, "checksum mismatch");
  Reader r(bytes.data(), bytes.size() - sizeof(stored));
  const std::uint8_t* magic = r.Take(sizeof(kMagic));
  if (!magic || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return Refuse(why, "not a font atlas file");
  std::uint32_t version = 0;
  if (!r.Get(version) || version != kVersion) return Refuse(why, "version " + std::to_string(version) + " unknown");

  Font font;
  std::uint8_t builtIn = 0;
  std::int32_t width = 0, height = 0;
  std::uint32_t glyphCount = 0;
  if (!r.Get(builtIn) || !r.Get(font.basePixelSize_) || !r.Get(font.ascent_) || !r.Get(font.descent_) ||
      !r.Get(font.lineGap_) || !r.Get(width) || !r.Get(height) || !r.Get(glyphCount))
    return Refuse(why, "header cut short or not finite");
  if (width <= 0 || height <= 0 || width > kMaxAtlasSide || height > kMaxAtlasSide || font.basePixelSize_ <= 0.0f)
    return Refuse(why, "atlas size out of range");
  if (glyphCount == 0 || glyphCount > kMaxGlyphs) return Refuse(why, "glyph count out of range");
  font.builtIn_ = builtIn != 0;
  font.atlasWidth_ = width;
  font.atlasHeight_ = height;
  font.glyphs_.resize(glyphCount);
  for (FontGlyph& g : font.glyphs_) {
    std::uint32_t codepoint = 0;
    if (!r.Get(codepoint) || codepoint > 0x10FFFF) return Refuse(why, "glyph code point invalid");
    g.codepoint = char32_t(codepoint);
    for (float* f : {&g.advance, &g.bearing, &g.quadMin.x, &g.quadMin.y, &g.quadMax.x, &g.quadMax.y, &g.uvTopLeft.x,
                     &g.uvTopLeft.y, &g.uvBottomRight.x, &g.uvBottomRight.y})
      if (!r.Get(*f)) return Refuse(why, "glyph metrics cut short or not finite");
    std::int32_t rect[4];
    for (std::int32_t& v : rect)
      if (!r.Get(v)) return Refuse(why, "glyph rectangle cut short");
    if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 || rect[0] > width - rect[2] ||
        rect[1] > height - rect[3] || !Inside(g.uvTopLeft) || !Inside(g.uvBottomRight))
      return Refuse(why, "glyph outside the atlas");
    g.atlasX = rect[0];
    g.atlasY = rect[1];
    g.atlasWidth = rect[2];
    g.atlasHeight = rect[3];
  }
  if (!font.IndexGlyphs()) return Refuse(why, "no '?' glyph");
  std::uint32_t aliasCount = 0;
  if (!r.Get(aliasCount) || aliasCount > kMaxGlyphs) return Refuse(why, "alias count out of range");
  for (std::uint32_t i = 0; i < aliasCount; ++i) {
    std::uint32_t c = 0, index = 0;
    if (!r.Get(c) || !r.Get(index) || index >= glyphCount || c < 0x80 || c > 0x10FFFF)
      return Refuse(why, "alias invalid");
    font.otherIndex_[char32_t(c)] = int(index);
  }
  std::uint32_t kerningCount = 0;
  if (!r.Get(kerningCount) || kerningCount > kMaxKerningPairs) return Refuse(why, "kerning count out of range");
  for (std::uint32_t i = 0; i < kerningCount; ++i) {
    std::uint64_t key = 0;
    float advance = 0.0f;
    if (!r.Get(key) || !r.Get(advance)) return Refuse(why, "kerning cut short or not finite");
    font.kerning_[key] = advance;
  }
  std::uint32_t packedSize = 0;
  if (!r.Get(packedSize)) return Refuse(why, "atlas size missing");
  const std::uint8_t* packed = r.Take(packedSize);
  if (!packed || !r.AtEnd()) return Refuse(why, "atlas cut short or trailing bytes");
  const std::size_t expected = std::size_t(width) * std::size_t(height);
  font.atlas_.resize(expected);
  const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(font.atlas_.data()), int(expected),
                                          reinterpret_cast<const char*>(packed), int(packedSize));
  if (got != int(expected))
    return Refuse(why, "atlas pixels do not unpack to " + std::to_string(width) + "x" + std::to_string(height));
  font.buildMilliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return font;
}

// Writes beside the target and then renames, so a failed write leaves an existing file at path as
// it was.
bool FontAtlasFile::Save(const Font& font, const std::string& path, std::string* why) {
  const std::vector<std::uint8_t> bytes = Encode(font);
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test so that an error while flushing the last bytes shows in the stream
    // state.
    file.close();
    if (!file) {
      if (why) *why = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec && why) *why = "cannot replace " + path + ": " + ec.message();
  return !ec;
}

std::optional<Font> FontAtlasFile::Load(const std::string& path, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Refuse(why, "missing");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes)
    return Refuse(why, "unreadable or larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!file) return Refuse(why, "unreadable");
  std::optional<Font> font = Decode(bytes, why);
  if (font) font->sourcePath_ = path;
  return font;
}

Font FontAtlasFile::LoadOrBuild(const std::string& atlasPath, const std::string& ttfPath) {
  std::string why;
  if (std::optional<Font> font = Load(atlasPath, &why)) return std::move(*font);
  Log::Warning("font: the built atlas '" + atlasPath + "' is " + why + "; building the font from '" + ttfPath +
               "' instead");
  return Font::Load(ttfPath);
}

}  // namespace engine
