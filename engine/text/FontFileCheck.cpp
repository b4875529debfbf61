#include "engine/text/FontFileCheck.h"

#include <vector>

namespace engine {
namespace {

// Packs four characters in the big-endian order U32 reads them, so tags compare as integers:
// "true" becomes 0x74727565. The array size of 5 counts the terminating zero.
constexpr std::uint32_t Tag(const char (&t)[5]) {
  return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
         std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}
constexpr std::uint32_t kTrueType = 0x00010000;
constexpr std::uint32_t kAppleTrueType = Tag("true");
constexpr std::uint32_t kCollection = Tag("ttcf");
constexpr int kMinUnitsPerEm = 16;
constexpr int kMaxUnitsPerEm = 16384;
// Flag bits of a composite glyph's component, read in Glyph; they decide how many bytes the
// component takes and whether another follows.
constexpr std::uint16_t kArgsAreWords = 0x1;
constexpr std::uint16_t kArgsAreXy = 0x2;
constexpr std::uint16_t kHasScale = 0x8;
constexpr std::uint16_t kMoreComponents = 0x20;
constexpr std::uint16_t kHasXyScale = 0x40;
constexpr std::uint16_t kHasTwoByTwo = 0x80;

// The offset counts from the start of the file, also for a font inside a collection.
struct Table {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool found = false;
};

// The walk over one font; every read is checked against the file first.
class Walk {
 public:
  explicit Walk(std::span<const std::uint8_t> data) : data_(data) {}

  std::string Run() {
    std::uint32_t start = 0;
    if (!Has(0, 12)) return "shorter than a font header";
    if (U32(0) == kCollection) {
      if (!Has(0, 16) || U32(8) == 0) return "a font collection without fonts";
      start = U32(12);
      if (!Has(start, 12)) return "the collection's first font lies outside the file";
    }
    const std::uint32_t version = U32(start);
    if (version != kTrueType && version != kAppleTrueType) return "not a TrueType font (only glyf outlines are read)";
    const std::uint32_t count = U16(start + 4);
    if (!Has(std::uint64_t(start) + 12, 16ull * count)) return "its table directory runs past the end of the file";
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t record = std::uint64_t(start) + 12 + 16ull * i;
      const std::uint32_t tag = U32(record);
      Table t{U32(record + 8), U32(record + 12), true};
      if (!Has(t.offset, t.length))
        return "table '" + TagText(tag) + "' lies outside the file (offset " + std::to_string(t.offset) + ", length " +
               std::to_string(t.length) + ", file " + std::to_string(data_.size()) + " bytes)";
      for (auto& [want, slot] : {std::pair{Tag("cmap"), &cmap_},
                                 {Tag("head"), &head_},
                                 {Tag("hhea"), &hhea_},
                                 {Tag("hmtx"), &hmtx_},
                                 {Tag("maxp"), &maxp_},
                                 {Tag("loca"), &loca_},
                                 {Tag("glyf"), &glyf_},
                                 {Tag("kern"), &kern_}})
        if (tag == want && !slot->found) *slot = t;  // the first one, as stb_truetype's lookup finds
    }
    for (auto [name, table] : {std::pair{"cmap", &cmap_},
                               {"head", &head_},
                               {"hhea", &hhea_},
                               {"hmtx", &hmtx_},
                               {"maxp", &maxp_},
                               {"loca", &loca_},
                               {"glyf", &glyf_}})
      if (!table->found || table->offset == 0) return std::string("no '") + name + "' table";
    if (std::string p = Metrics(); !p.empty()) return p;
    if (std::string p = Glyphs(); !p.empty()) return p;
    if (std::string p = CharacterMap(); !p.empty()) return p;
    return Kerning();
  }

 private:
  // Compares by subtraction so that a huge offset plus length cannot wrap round and pass. A zero
  // length at the very end is accepted.
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }
  // Here at is relative to the table, unlike the absolute positions the read helpers take.
  bool InTable(const Table& t, std::uint64_t at, std::uint64_t length) const {
    return at <= t.length && length <= t.length - at;
  }
  // These readers assemble big-endian values and do no bounds test.
  std::uint32_t U8(std::uint64_t at) const { return data_[at]; }
  std::uint32_t U16(std::uint64_t at) const { return U8(at) << 8 | U8(at + 1); }
  // The narrowing gives the sign back: 0xFFFF reads as -1.
  std::int32_t S16(std::uint64_t at) const { return std::int16_t(std::uint16_t(U16(at))); }
  std::uint32_t U32(std::uint64_t at) const { return U16(at) << 16 | U16(at + 2); }
  // Bytes outside printable ASCII become '?', so a damaged tag cannot put control characters into
  // the message.
  static std::string TagText(std::uint32_t tag) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
      char c = char((tag >> shift) & 0xff);
      out += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return out;
  }

  // Sets unitsPerEm_, longOffsets_ and glyphCount_, and proves 'hmtx' and 'loca' long enough for
  // that many glyphs, which GlyphOffset relies on.
  std::string Metrics() {
    if (head_.length < 54) return "its 'head' table is too short";
    unitsPerEm_ = int(U16(head_.offset + 18));
    if (unitsPerEm_ < kMinUnitsPerEm || unitsPerEm_ > kMaxUnitsPerEm)
      return "units per em " + std::to_string(unitsPerEm_) + " is outside 16..16384";
    longOffsets_ = S16(head_.offset + 50) == 1;
    if (!longOffsets_ && S16(head_.offset + 50) != 0) return "unknown glyph location format";
    if (maxp_.length < 6) return "its 'maxp' table is too short";
    glyphCount_ = U16(maxp_.offset + 4);
    if (glyphCount_ == 0) return "it has no glyphs";
    if (hhea_.length < 36) return "its 'hhea' table is too short";
    const std::uint64_t longMetrics = U16(hhea_.offset + 34);
    if (longMetrics == 0) return "it has no horizontal metrics";
    // Glyphs with a full metric take 4 bytes and the rest 2. With 100 glyphs and 60 full metrics,
    // 'hmtx' needs 240 + 80 = 320 bytes.
    const std::uint64_t shortMetrics = glyphCount_ > longMetrics ? glyphCount_ - longMetrics : 0;
    if (hmtx_.length < 4 * longMetrics + 2 * shortMetrics) return "its 'hmtx' table is too short for its glyphs";
    const std::uint64_t entry = longOffsets_ ? 4 : 2;
    // One entry more than there are glyphs, because a glyph ends where the next begins and the
    // last one needs an end too.
    if (loca_.length < entry * (glyphCount_ + 1)) return "its 'loca' table is too short for its glyphs";
    return {};
  }

  // The short format stores half the offset, so an entry of 150 means byte 300 of 'glyf'.
  std::uint64_t GlyphOffset(std::uint32_t glyph) const {
    return longOffsets_ ? U32(loca_.offset + 4ull * glyph) : 2ull * U16(loca_.offset + 2ull * glyph);
  }

  // Works in two passes: the first fills points_ and children_ for every glyph, and the second
  // expands composites, which may name glyphs with higher numbers.
  std::string Glyphs() {
    points_.assign(glyphCount_, 0);
    children_.assign(glyphCount_, {});
    for (std::uint32_t g = 0; g < glyphCount_; ++g) {
      const std::uint64_t begin = GlyphOffset(g), end = GlyphOffset(g + 1);
      if (begin > end || end > glyf_.length) return "glyph " + std::to_string(g) + " lies outside the 'glyf' table";
      // An empty range is a glyph without an outline, such as a space; its zero points stand.
      if (begin == end) continue;
      if (std::string p = Glyph(g, glyf_.offset + begin, end - begin); !p.empty())
        return "glyph " + std::to_string(g) + ": " + p;
    }
    std::vector<int> state(glyphCount_, 0);
    for (std::uint32_t g = 0; g < glyphCount_; ++g)
      if (std::string p = Expand(g, 0, state); !p.empty()) return "glyph " + std::to_string(g) + ": " + p;
    return {};
  }

  std::string Glyph(std::uint32_t g, std::uint64_t at, std::uint64_t length) {
    if (length < 10) return "shorter than its header";
    const std::int32_t contours = S16(at);
    const std::int64_t width = std::int64_t(S16(at + 6)) - S16(at + 2);
    const std::int64_t height = std::int64_t(S16(at + 8)) - S16(at + 4);
    if (width < 0 || height < 0) return "its box is upside down";
    if (width > std::int64_t(FontFileCheck::kMaxGlyphEms) * unitsPerEm_ ||
        height > std::int64_t(FontFileCheck::kMaxGlyphEms) * unitsPerEm_)
      return "its box is larger than " + std::to_string(FontFileCheck::kMaxGlyphEms) + " em";
    const std::uint64_t end = at + length;
    if (contours == 0) return {};
    if (contours < 0) {
      std::uint64_t p = at + 10;
      for (bool more = true; more;) {
        if (p + 4 > end) return "a component runs past the glyph";
        const std::uint32_t flags = U16(p), child = U16(p + 2);
        // stb_truetype asserts on components placed by point numbers.
        if (!(flags & kArgsAreXy)) return "a component is placed by point numbers, which is not supported";
        if (child >= glyphCount_) return "a component names glyph " + std::to_string(child) + ", which does not exist";
        children_[g].push_back(child);
        p += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHasScale)
          p += 2;
        else if (flags & kHasXyScale)
          p += 4;
        else if (flags & kHasTwoByTwo)
          p += 8;
        if (p > end) return "a component runs past the glyph";
        more = flags & kMoreComponents;
      }
      return {};
    }
    const std::uint64_t endPoints = at + 10;
    if (endPoints + 2ull * contours + 2 > end) return "its contour list runs past the glyph";
    std::int64_t last = -1;
    for (std::int32_t c = 0; c < contours; ++c) {
      const std::int64_t point = U16(endPoints + 2ull * c);
      if (point <= last) return "its contours do not end in increasing order";
      last = point;
    }
    const std::uint64_t count = std::uint64_t(last) + 1;
    if (count > std::uint64_t(FontFileCheck::kMaxGlyphPoints))
      return "it has more than " + std::to_string(FontFileCheck::kMaxGlyphPoints) + " points";
    points_[g] = std::uint32_t(count);
    std::uint64_t p = endPoints + 2ull * contours;
    p += 2 + U16(p);  // instructions
    // Flags, with repeats, then the x and y coordinates they announce.
    std::uint64_t coordinateBytes = 0;
    std::uint32_t flags = 0, repeat = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      if (repeat == 0) {
        if (p >= end) return "its point flags run past the glyph";
        flags = U8(p++);
        if (flags & 8) {
          if (p >= end) return "its point flags run past the glyph";
          repeat = U8(p++);
        }
      } else {
        --repeat;
      }
      coordinateBytes += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
      coordinateBytes += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
    }
    if (p + coordinateBytes > end) return "its coordinates run past the glyph";
    return {};
  }

  // Composite glyphs expanded: no cycle, bounded depth and points.
  std::string Expand(std::uint32_t g, int depth, std::vector<int>& state) {
    if (state[g] == 2) return {};
    if (state[g] == 1) return "its components refer back to it";
    if (depth > FontFileCheck::kMaxCompositeDepth)
      return "its components nest deeper than " + std::to_string(FontFileCheck::kMaxCompositeDepth);
    state[g] = 1;
    std::uint64_t total = points_[g];
    for (std::uint32_t child : children_[g]) {
      if (std::string p = Expand(child, depth + 1, state); !p.empty()) return p;
      total += points_[child];
    }
    if (total > std::uint64_t(FontFileCheck::kMaxGlyphPoints))
      return "it has more than " + std::to_string(FontFileCheck::kMaxGlyphPoints) + " points";
    points_[g] = std::uint32_t(total);
    state[g] = 2;
    return {};
  }

  // Picks one subtable and checks that one alone, in the two formats it accepts.
  std::string CharacterMap() {
    if (cmap_.length < 4) return "its 'cmap' table is too short";
    const std::uint32_t count = U16(cmap_.offset + 2);
    if (!InTable(cmap_, 4, 8ull * count)) return "its 'cmap' records run past the table";
    // The subtable stb_truetype will use: the last Unicode one.
    std::uint32_t map = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t record = cmap_.offset + 4 + 8ull * i;
      const std::uint32_t platform = U16(record), encoding = U16(record + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
        map = cmap_.offset + U32(record + 4);  // wraps as stb_truetype's 32-bit sum does
    }
    if (map == 0) return "no Unicode character map";
    if (!Has(map, 4)) return "its character map lies outside the file";
    const std::uint32_t format = U16(map);
    if (format == 4) return Format4(map);
    if (format == 12) return Format12(map);
    return "character map format " + std::to_string(format) + " is not supported";
  }

  // Returns an empty string when the glyph exists. Glyph 0 passes, since Metrics refuses a font
  // without glyphs.
  std::string GlyphId(std::uint32_t glyph, std::uint32_t codepoint) const {
    if (glyph < glyphCount_) return {};
    return "the character map gives U+" + std::to_string(codepoint) + " glyph " + std::to_string(glyph) +
           ", which does not exist";
  }

  std::string Format4(std::uint32_t map) {
    if (!Has(map, 14)) return "its character map lies outside the file";
    const std::uint64_t length = U16(map + 2);
    const std::uint32_t segments = U16(map + 6) >> 1;
    if (segments == 0 || !Has(map, length) || 16 + 8ull * segments > length)
      return "its character map runs past its table";
    // The binary search steps by these; only the values the format defines keep it inside.
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= segments) power *= 2, ++log;
    if (U16(map + 8) != 2 * power || U16(map + 10) != log || U16(map + 12) != 2 * (segments - power))
      return "its character map's search fields are inconsistent";
    const std::uint64_t ends = map + 14, starts = ends + 2ull * segments + 2, deltas = starts + 2ull * segments,
                        ranges = deltas + 2ull * segments;
    std::int64_t previousEnd = -1;
    for (std::uint32_t s = 0; s < segments; ++s) {
      const std::uint32_t first = U16(starts + 2ull * s), last = U16(ends + 2ull * s);
      if (first > last || std::int64_t(first) <= previousEnd) return "its character map ranges overlap or are unsorted";
      previousEnd = last;
      const std::uint32_t delta = U16(deltas + 2ull * s), range = U16(ranges + 2ull * s);
      if (range != 0 && ranges + 2ull * s + range + 2ull * (last - first) + 2 > map + length)
        return "its character map points past its table";
      for (std::uint32_t c = first; c <= last; ++c) {
        const std::uint32_t glyph =
            range == 0 ? (c + delta) & 0xffff : U16(ranges + 2ull * s + range + 2ull * (c - first));
        if (std::string p = GlyphId(glyph, c); !p.empty()) return p;
      }
    }
    return {};
  }

  std::string Format12(std::uint32_t map) {
    if (!Has(map, 16)) return "its character map lies outside the file";
    const std::uint64_t length = U32(map + 4), groups = U32(map + 12);
    if (!Has(map, length) || 16 + 12 * groups > length) return "its character map runs past its table";
    for (std::uint64_t i = 0; i < groups; ++i) {
      const std::uint64_t group = map + 16 + 12 * i;
      const std::uint64_t first = U32(group), last = U32(group + 4), glyph = U32(group + 8);
      if (first > last) return "its character map ranges are unsorted";
      // Glyph numbers rise by one through a group, so testing the last is enough. U+0020 to U+007E
      // starting at glyph 3 ends at 3 + 94 = 97 and needs at least 98 glyphs.
      if (glyph + (last - first) >= glyphCount_)
        return GlyphId(std::uint32_t(std::min<std::uint64_t>(glyph + (last - first), 0xffffffff)), std::uint32_t(last));
    }
    return {};
  }

  // A missing or empty 'kern' table passes, as kerning is optional.
  std::string Kerning() {
    if (!kern_.found || kern_.offset == 0) return {};
    if (kern_.length < 4) return "its 'kern' table is too short";
    if (U16(kern_.offset + 2) == 0) return {};
    if (kern_.length < 12) return "its 'kern' table is too short";
    if (U16(kern_.offset + 8) != 1) return {};  // not horizontal pairs: stb_truetype skips it
    // Pairs take 6 bytes each after 18 bytes of headers, so 100 pairs need 618 bytes.
    if (kern_.length < 18 + 6ull * U16(kern_.offset + 10)) return "its 'kern' pairs run past the table";
    return {};
  }

  // Borrowed, not copied: the bytes must outlive the walk.
  std::span<const std::uint8_t> data_;
  Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, kern_;
  int unitsPerEm_ = 0;
  bool longOffsets_ = false;
  std::uint32_t glyphCount_ = 0;
  // Outline points per glyph. A composite holds 0 until Expand stores its total.
  std::vector<std::uint32_t> points_;
  std::vector<std::vector<std::uint32_t>> children_;
};

}  // namespace

// Each call builds a new Walk, so nothing carries over from one font to the next.
std::string FontFileCheck::Problem(std::span<const std::uint8_t> data) { return Walk(data).Run(); }

}  // namespace engine
