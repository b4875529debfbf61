#include "game/rules/LevelLoader.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace game {
namespace {

// A view into the text being parsed, which must outlive it. The column is 1-based and counts
// bytes, so a tab counts as one.
struct Token {
  std::string_view text;
  int column = 0;
};

struct Line {
  std::string_view text;
  int number = 0;
  std::vector<Token> tokens;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t start = 0;
  // Text that ends in a newline yields one last empty line, and empty text yields a single empty
  // line; Run skips both.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // Accepts Windows line ends; otherwise the last token of a line would carry the '\r'.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line{raw, ++number, {}};
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] == ' ' || raw[i] == '\t') {
        ++i;
        continue;
      }
      const std::size_t b = i;
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') ++i;
      line.tokens.push_back({raw.substr(b, i - b), static_cast<int>(b) + 1});
    }
    lines.push_back(std::move(line));
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// Whole token, plain decimal digits only.
std::optional<std::int64_t> ParseCount(std::string_view s) {
  // Twelve digits always fit in 64 bits, so the conversion below cannot overflow and its result
  // needs no check. Leading zeros count toward the length.
  if (s.empty() || s.size() > 12) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::string OwnerLetters() {
  std::string out;
  for (const OwnerInfo& o : kOwners) {
    if (!out.empty()) out += ", ";
    out += o.letter;
  }
  return out;
}

// Holds the state of one parse. Run moves the level and the errors out, so an instance serves for
// a single text.
class Parser {
 public:
  explicit Parser(std::string_view fileName) : file_(fileName) {}

  LevelLoadResult Run(std::string_view text) {
    level_.file = file_;
    const std::vector<Line> lines = SplitLines(text);
    for (const Line& line : lines) {
      // Blank and comment lines are skipped inside the grid too, so they neither end it nor count
      // as rows.
      if (line.tokens.empty() || line.tokens[0].text.front() == '#') continue;
      // There is no way back to the header: a 'moves' line written after 'grid' is read as a row
      // of cells.
      if (gridLine_ == 0)
        HeaderLine(line);
      else
        GridRow(line);
    }
    Finish();
    LevelLoadResult result;
    result.errors = std::move(errors_);
    if (result.errors.empty()) result.level = std::move(level_);
    return result;
  }

 private:
  void Error(int line, int column, std::string message) {
    errors_.push_back({file_, line, column, std::move(message)});
  }

  // True the first time a key is seen; later ones are errors.
  bool FirstTime(int& seenAt, const Line& line) {
    // Line numbers start at 1, so 0 can stand for a key not seen yet. A repeated line is reported
    // and its content ignored; the first one stands.
    if (seenAt != 0) {
      Error(line.number, line.tokens[0].column,
            "duplicate '" + std::string(line.tokens[0].text) + "' (first at line " + std::to_string(seenAt) + ")");
      return false;
    }
    seenAt = line.number;
    return true;
  }

  void HeaderLine(const Line& line) {
    const std::string_view key = line.tokens[0].text;
    if (key == "moves") {
      if (!FirstTime(movesLine_, line)) return;
      if (line.tokens.size() != 2) {
        Error(line.number, line.tokens[0].column, "'moves' takes one number");
        // level_.moves still holds its default of 1; this flag keeps Finish from comparing other
        // counts with it.
        movesOk_ = false;
        return;
      }
      const Token& t = line.tokens[1];
      const auto v = ParseCount(t.text);
      if (!v || *v < LevelDefinition::kMinMoves || *v > LevelDefinition::kMaxMoves) {
        Error(line.number, t.column,
              "moves must be " + std::to_string(LevelDefinition::kMinMoves) + " to " +
                  std::to_string(LevelDefinition::kMaxMoves) + ", got '" + std::string(t.text) + "'");
        movesOk_ = false;
        return;
      }
      level_.moves = static_cast<int>(*v);
    } else if (key == "values") {
      if (!FirstTime(valuesLine_, line)) return;
      valuesColumn_ = line.tokens[0].column;
      level_.valuesPos = {line.number, valuesColumn_};
      if (line.tokens.size() < 2) {
        Error(line.number, line.tokens[0].column, "'values' needs at least one cube weight");
        valuesOk_ = false;
      }
      for (std::size_t i = 1; i < line.tokens.size(); ++i) {
        const Token& t = line.tokens[i];
        const auto v = ParseCount(t.text);
        if (!v || *v < 1 || *v > LevelLoader::kMaxAuthoredWeight) {
          Error(line.number, t.column,
                "cube weight must be a whole number from 1 to " + std::to_string(LevelLoader::kMaxAuthoredWeight) +
                    ", got '" + std::string(t.text) + "'");
          valuesOk_ = false;
          // Carries on, so each bad weight on the line gets its own error.
          continue;
        }
        level_.values.push_back(static_cast<std::int32_t>(*v));
      }
    } else if (key == "name") {
      if (!FirstTime(nameLine_, line)) return;
      if (line.tokens.size() < 2) {
        Error(line.number, line.tokens[0].column, "'name' needs a title");
        return;
      }
      // Cut from the raw line rather than joined from tokens, so spacing inside the title
      // survives.
      level_.name = std::string(line.text.substr(static_cast<std::size_t>(line.tokens[1].column - 1)));
      while (!level_.name.empty() && (level_.name.back() == ' ' || level_.name.back() == '\t')) level_.name.pop_back();
    } else if (key == "grid") {
      // Set before the check for extra tokens, so the rows below are still read as rows after that
      // error.
      gridLine_ = line.number;
      gridColumn_ = line.tokens[0].column;
      level_.gridPos = {gridLine_, gridColumn_};
      if (line.tokens.size() > 1)
        Error(line.number, line.tokens[1].column, "nothing may follow 'grid'; the rows start on the next line");
    } else {
      Error(line.number, line.tokens[0].column,
            "unknown key '" + std::string(key) + "' (expected moves, values, name or grid)");
    }
  }

  void GridRow(const Line& line) {
    const int width = static_cast<int>(line.tokens.size());
    if (tooLarge_) return;
    // Tested before the row is stored: the grid may hold exactly kMaxRows, and the next row is
    // refused.
    if (static_cast<int>(rows_.size()) == LevelLoader::kMaxRows) {
      Error(line.number, line.tokens[0].column,
            "grid has more than " + std::to_string(LevelLoader::kMaxRows) + " rows, the most a level may have");
      raggedOrBad_ = tooLarge_ = true;
      return;
    }
    if (width > LevelLoader::kMaxColumns) {
      // Indexing from 0, this token is the first cell past the limit.
      Error(line.number, line.tokens[static_cast<std::size_t>(LevelLoader::kMaxColumns)].column,
            "row has " + std::to_string(width) + " cells; a level may have at most " +
                std::to_string(LevelLoader::kMaxColumns) + " columns");
      raggedOrBad_ = tooLarge_ = true;
      return;
    }
    if (rows_.empty()) {
      firstRowWidth_ = width;
      firstRowLine_ = line.number;
    } else if (width != firstRowWidth_) {
      // Points at the first surplus cell, or just past the end of a short line: after a first row
      // of 3 cells, the row ". ." is reported at column 4.
      const int column = width > firstRowWidth_ ? line.tokens[static_cast<std::size_t>(firstRowWidth_)].column
                                                : static_cast<int>(line.text.size()) + 1;
      Error(line.number, column,
            "row has " + std::to_string(width) + " cells but the first row (line " + std::to_string(firstRowLine_) +
                ") has " + std::to_string(firstRowWidth_));
      raggedOrBad_ = true;
    }
    std::vector<std::optional<TileSetup>> row;
    std::vector<SourcePos> pos;
    // Cells of an uneven row are still parsed, so their own mistakes are reported in the same run.
    for (const Token& t : line.tokens) {
      row.push_back(Cell(line, t));
      pos.push_back({line.number, t.column});
    }
    rows_.push_back(std::move(row));
    rowPos_.push_back(std::move(pos));
  }

  // An empty result means either a hole or a bad cell. Bad cells also set raggedOrBad_, which
  // stops Finish before it could take them for holes.
  std::optional<TileSetup> Cell(const Line& line, const Token& t) {
    if (t.text == "_") return std::nullopt;
    // The defaults describe an empty tile: Null owner, weight 0. Finish fills in the coordinate of
    // every kept tile.
    if (t.text == ".") return TileSetup{};
    const auto owner = OwnerFromLetter(t.text.front());
    if (!owner) {
      Error(line.number, t.column,
            "unknown cell '" + std::string(t.text) + "': expected '.', '_' or an owner letter (" + OwnerLetters() +
                ") with a weight");
      raggedOrBad_ = true;
      return std::nullopt;
    }
    // The first character is the owner and the rest its weight, so "Y12" is a player tile of
    // weight 12.
    const std::string_view digits = t.text.substr(1);
    if (digits.empty()) {
      std::string message(1, '\'');
      message.append(t.text).append("' needs a weight, as in ").append(t.text).append("2");
      Error(line.number, t.column, std::move(message));
      raggedOrBad_ = true;
      return std::nullopt;
    }
    const auto v = ParseCount(digits);
    if (!v || *v < 1 || *v > LevelLoader::kMaxAuthoredWeight) {
      Error(line.number, t.column,
            "bad weight in '" + std::string(t.text) + "': weights are whole numbers from 1 to " +
                std::to_string(LevelLoader::kMaxAuthoredWeight));
      raggedOrBad_ = true;
      return std::nullopt;
    }
    return TileSetup{{}, *owner, static_cast<std::int32_t>(*v)};
  }

  void Finish() {
    if (movesLine_ == 0) Error(1, 1, "missing 'moves' line");
    if (valuesLine_ == 0) Error(1, 1, "missing 'values' line");
    if (gridLine_ == 0) {
      Error(1, 1, "missing 'grid' line");
      return;
    }
    // Compared only when both lines were read without error; otherwise the counts would be
    // misleading and add a second error for one mistake.
    if (movesLine_ != 0 && movesOk_ && valuesLine_ != 0 && valuesOk_ &&
        static_cast<int>(level_.values.size()) < level_.moves)
      Error(valuesLine_, valuesColumn_,
            "values lists " + std::to_string(level_.values.size()) + " cube weight(s) but moves is " +
                std::to_string(level_.moves));
    if (rows_.empty()) {
      // A first row that is too wide leaves rows_ empty but has already been reported.
      if (!tooLarge_) Error(gridLine_, gridColumn_, "grid has no rows");
      return;
    }
    // The loops below index every row by the first row's width, so uneven rows must not get past
    // here.
    if (raggedOrBad_) return;
    level_.rows = static_cast<int>(rows_.size());
    level_.columns = firstRowWidth_;
    int empty = 0;
    for (int r = 0; r < level_.rows; ++r) {
      for (int c = 0; c < level_.columns; ++c) {
        std::optional<TileSetup>& cell = rows_[r][c];
        if (!cell) continue;
        // Rows are written top first while y grows upward, so the order is flipped: in a grid of 4
        // rows, row 0 gets y = 3 and row 3 gets y = 0.
        cell->coord = {c, level_.rows - 1 - r};
        if (cell->owner == BlockType::Null) ++empty;
        level_.tiles.push_back(*cell);
        level_.tilePos.push_back(rowPos_[r][c]);
      }
    }
    if (level_.tiles.empty()) {
      Error(gridLine_, gridColumn_, "grid has no tiles");
      return;
    }
    // Each move needs an empty tile to drop its cube on.
    if (movesLine_ != 0 && movesOk_ && empty < level_.moves)
      Error(gridLine_, gridColumn_,
            "grid has " + std::to_string(empty) + " empty tile(s), too few for " + std::to_string(level_.moves) +
                " move(s)");
  }

  std::string file_;
  LevelDefinition level_;
  std::vector<LevelError> errors_;
  // A cell without a value is a hole. rowPos_ has the same shape and gives each cell's place in
  // the file.
  std::vector<std::vector<std::optional<TileSetup>>> rows_;
  std::vector<std::vector<SourcePos>> rowPos_;
  int movesLine_ = 0;
  int valuesLine_ = 0;
  int valuesColumn_ = 0;
  int nameLine_ = 0;
  int gridLine_ = 0;
  int gridColumn_ = 0;
  int firstRowWidth_ = 0;
  int firstRowLine_ = 0;
  bool movesOk_ = true;
  bool valuesOk_ = true;
  bool raggedOrBad_ = false;
  bool tooLarge_ = false;  // past the size limit: one error, the rest of the grid unread
};

}  // namespace

std::string LevelError::ToString() const {
  // The whole line is escaped, because the file name and the quoted tokens can both contain
  // control characters.
  return Printable(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
}

std::string LevelError::Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Compared as unsigned, so bytes from 0x80 up pass unchanged and UTF-8 text stays intact; a
    // plain char may be negative and would fall below 0x20. A newline, 0x0A, comes out as \x0a.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
  }
  return out;
}

LevelLoadResult LevelLoader::Parse(std::string_view text, std::string_view fileName) {
  // The parser is a temporary, but the result owns its strings, so neither argument has to outlive
  // the call.
  return Parser(fileName).Run(text);
}

LevelLoadResult LevelLoader::LoadFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::ifstream in;
  const bool regular = std::filesystem::is_regular_file(path, ec);
  if (regular && std::filesystem::file_size(path, ec) > kMaxFileBytes) {
    LevelLoadResult result;
    result.errors.push_back(
        {path.string(), 1, 1, "not a level file: larger than " + std::to_string(kMaxFileBytes) + " bytes"});
    return result;
  }
  if (regular) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    LevelLoadResult result;
    result.errors.push_back({path.string(), 1, 1, "cannot read level file"});
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    LevelLoadResult result;
    result.errors.push_back({path.string(), 1, 1, "cannot read level file"});
    return result;
  }
  return Parse(text.str(), path.string());
}

}  // namespace game
