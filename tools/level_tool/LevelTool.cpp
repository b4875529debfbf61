#include "tools/level_tool/LevelTool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/rules/LevelChecks.h"
#include "game/rules/LevelLoader.h"
#include "game/rules/LevelSolver.h"
#include "game/rules/LevelStars.h"
#include "game/rules/Resolution.h"
#include "game/rules/WaveSpread.h"
#include "tools/level_tool/BatchSolver.h"
#include "tools/level_tool/LevelCurve.h"
#include "tools/level_tool/LevelGenerator.h"
#include "tools/level_tool/LevelPlayList.h"

namespace game {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitErrors = 1;    // a file failed to load, or bad arguments
// Also returned by generate when it kept no board and by curve when it has findings.
constexpr int kExitFindings = 2;  // --strict warnings, or a level that cannot be won

std::string Percent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share * 100.0);
  return buf;
}

// Only positive values need a sign added: 3 becomes "+3", 0 stays "0", and -2 brings its own
// minus.
std::string Signed(std::int64_t v) {
  std::string out = v > 0 ? "+" : "";
  return out.append(std::to_string(v));
}

// The hole test comes first because kNoTile is not a tile the board can be asked about.
std::string CellText(const BoardState& board, int tile) {
  if (tile == BoardLayout::kNoTile) return "_";
  if (board.IsEmpty(tile)) return ".";
  for (const OwnerInfo& o : kOwners)
    if (o.type == board.Owner(tile)) return o.letter + std::to_string(board.Weight(tile));
  return "?";
}

// The board in the level file's own cell syntax, top row first.
std::string BoardText(const LevelDefinition& level, const BoardState& board) {
  std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(level.rows));
  std::size_t width = 1;
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < level.columns; ++c) {
      // Board rows count upwards from the bottom while text runs from the top: with 6 rows, the
      // first printed line reads y = 5.
      cells[r].push_back(CellText(board, board.IndexOf({c, level.rows - 1 - r})));
      // The widest cell must be known before any line is written, hence the separate pass for
      // padding.
      width = std::max(width, cells[r].back().size());
    }
  std::string out;
  for (const auto& row : cells) {
    std::string line;
    for (const std::string& cell : row) {
      if (!line.empty()) line += ' ';
      line += cell + std::string(width - cell.size(), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

const char* EndName(SpreadEnd end) {
  switch (end) {
    case SpreadEnd::Complete: return "complete";
    case SpreadEnd::FullBeforeSpread: return "full before the spread (nothing captured; the game never resolves)";
    case SpreadEnd::Stuck: return "stuck (empty tiles left; resolved as it stands)";
  }
  return "?";
}

std::string TrayText(const std::vector<std::int32_t>& cubes) {
  std::string out;
  for (std::int32_t c : cubes) {
    if (!out.empty()) out += ' ';
    out += std::to_string(c);
  }
  return out;
}

// Accepts a leading minus, but no plus sign or spaces. The number must use up the whole text, so
// "12a" fails, and so does a value too large for an int.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// "N" or "N-M".
std::optional<IntRange> ParseRange(std::string_view s) {
  // The search starts at 1 so that a leading minus stays with the first number: "-2-3" gives -2 to
  // 3 and "-3--1" gives -3 to -1. The order of the ends is not checked here; the generator's
  // Problem refuses an empty range.
  const std::size_t dash = s.find('-', 1);
  const auto lo = ParseInt(s.substr(0, dash));
  const auto hi = dash == std::string_view::npos ? lo : ParseInt(s.substr(dash + 1));
  if (!lo || !hi) return std::nullopt;
  return IntRange{*lo, *hi};
}

// "P-Q" in percent, decimals allowed, as fractions.
bool ParsePercentRange(const std::string& s, double& lo, double& hi) {
  // strtod moves `end` to where it stopped, which must be the dash: "20-50" gives 0.2 and 0.5. A
  // single number fails, unlike in ParseRange. Both outputs may be overwritten even when the
  // result is false.
  char* end = nullptr;
  lo = std::strtod(s.c_str(), &end) / 100.0;
  if (end == s.c_str() || *end != '-') return false;
  const char* second = end + 1;
  hi = std::strtod(second, &end) / 100.0;
  return end != second && *end == '\0';
}

// "CxR" or "CxR-CxR": columns and rows ranges.
bool ParseSize(std::string_view s, IntRange& columns, IntRange& rows) {
  auto one = [](std::string_view t, int& c, int& r) {
    const std::size_t x = t.find('x');
    if (x == std::string_view::npos) return false;
    const auto pc = ParseInt(t.substr(0, x)), pr = ParseInt(t.substr(x + 1));
    if (!pc || !pr) return false;
    c = *pc, r = *pr;
    return true;
  };
  // "5x6-7x8" splits into 5x6 and 7x8, giving columns 5 to 7 and rows 6 to 8. The split is at the
  // first dash, so a negative size fails to parse.
  const std::size_t dash = s.find('-');
  if (!one(s.substr(0, dash), columns.lo, rows.lo)) return false;
  if (dash == std::string_view::npos) {
    // A single size becomes two ranges of one value each.
    columns.hi = columns.lo, rows.hi = rows.lo;
    return true;
  }
  return one(s.substr(dash + 1), columns.hi, rows.hi);
}

}  // namespace

int LevelTool::Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    Usage();
    return kExitErrors;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "validate") return Validate(rest);
  if (args[0] == "solve") return Solve(rest);
  if (args[0] == "print") return Print(rest);
  if (args[0] == "generate") return Generate(rest);
  if (args[0] == "curve") return Curve(rest);
  if (args[0] == "stars") return Stars(rest);
  if (args[0] == "--help" || args[0] == "help") {
    Usage();
    return kExitOk;
  }
  err_ << "level_tool: unknown command '" << args[0] << "'\n";
  Usage();
  return kExitErrors;
}

void LevelTool::Usage() {
  err_ << "usage:\n"
          "  level_tool validate [--strict] FILE...   errors (exit 1); warnings (exit 2 with --strict)\n"
          "  level_tool solve [--json] FILE...        play every placement; exit 2 if a level cannot be won\n"
          "  level_tool solve --summary FILE...       the same as curve\n"
          "  level_tool print FILE [--place X,Y;X,Y]  the board after dropping the tray's cubes, slot 0\n"
          "                                           first, on the listed tiles, and the spread\n"
          "  level_tool curve [--list LIST] [FILE...] shares, margins and sizes in play order; flags near\n"
          "                                           copies and jumps against the designed curve (exit 2)\n"
          "  level_tool stars --list LIST --out FILE  the star margins of every listed level, for the game\n"
          "  level_tool generate [options]            propose boards, keep those that resolve and can be won\n"
          "      --size CxR[-CxR] --rivals N[-M] --moves N[-M] --holes N[-M] --walls N[-M] --mirror --friends N[-M]\n"
          "      --rival-weight W[-W] --heavy W[-W] --cubes W[-W] --share P-P (percent) --margin M[-M]\n"
          "      --seed N --count N --tries N --jobs N --out DIR\n";
}

// The exit code is settled only after all files are done. Without --strict, warnings are printed
// but do not change it.
int LevelTool::Validate(const std::vector<std::string>& args) {
  bool strict = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--strict")
      strict = true;
    else
      files.push_back(a);
  }
  if (files.empty()) {
    Usage();
    return kExitErrors;
  }
  bool errors = false;
  bool warnings = false;
  for (const std::string& file : files) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(file);
    for (const LevelError& e : loaded.errors) out_ << e.ToString() << '\n';
    // A missing level, not a non-empty error list, marks the file as failed.
    if (!loaded.level) {
      errors = true;
      continue;
    }
    for (const LevelError& w : LevelChecks::Warnings(*loaded.level)) {
      out_ << w.ToString() << '\n';
      warnings = true;
    }
  }
  // Load errors outrank warnings: one broken file and one with a warning give 1 even with
  // --strict.
  if (errors) return kExitErrors;
  return strict && warnings ? kExitFindings : kExitOk;
}

int LevelTool::Solve(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--json")
      json = true;
    else if (a == "--summary")
      return Curve(std::vector<std::string>(args.begin(), args.end()));
    else
      files.push_back(a);
  }
  if (files.empty()) {
    Usage();
    return kExitErrors;
  }
  int code = kExitOk;
  nlohmann::json report = nlohmann::json::array();
  for (const std::string& file : files) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(file);
    if (!loaded.level) {
      code = kExitErrors;
      nlohmann::json errs = nlohmann::json::array();
      for (const LevelError& e : loaded.errors) {
        errs.push_back(e.ToString());
        if (!json) err_ << e.ToString() << '\n';
      }
      report.push_back({{"file", file}, {"errors", errs}});
      continue;
    }
    const LevelDefinition& level = *loaded.level;
    const SolveSummary s = LevelSolver::Solve(level);
    if (!s.CanWin() && code == kExitOk) code = kExitFindings;
    if (s.gaveUp) {
      const std::string why = "gave up: " + std::to_string(s.placementsToPlay) + " placements on " +
                              std::to_string(level.tiles.size()) + " tiles are beyond the solver's budget of " +
                              std::to_string(LevelSolver::kBudget) + " placement-tiles";
      if (json)
        report.push_back({{"file", file}, {"gaveUp", true}, {"reason", why}});
      else
        out_ << file << ": " << why << '\n';
      continue;
    }
    const bool slotOrder = s.WinningDropsInSlotOrder();
    if (json) {
      nlohmann::json drops = nlohmann::json::array();
      for (const CubeDrop& d : s.winningDrops) drops.push_back({{"slot", d.slot}, {"x", d.tile.x}, {"y", d.tile.y}});
      report.push_back({{"file", file},
                        {"name", level.name},
                        {"moves", level.moves},
                        {"cubes", s.cubes},
                        {"columns", level.columns},
                        {"rows", level.rows},
                        {"tiles", level.tiles.size()},
                        {"emptyTiles", s.emptyTiles},
                        {"placements", s.placements},
                        {"wins", s.wins},
                        {"slotOrderWins", s.slotOrderWins},
                        {"tieWins", s.tieWins},
                        {"tieLosses", s.tieLosses},
                        {"winShare", s.WinShare()},
                        {"canWin", s.CanWin()},
                        {"bestMargin", s.bestMargin},
                        {"stuck", s.stuck},
                        {"fullBeforeSpread", s.fullBeforeSpread},
                        {"winningPlacement", slotOrder ? nlohmann::json(LevelSolver::FormatSlotOrder(s.winningDrops))
                                                       : nlohmann::json(nullptr)},
                        {"winningDrops", drops}});
      continue;
    }
    out_ << file << (level.name.empty() ? "" : " \"" + LevelError::Printable(level.name) + "\"") << ": "
         << level.columns << "x" << level.rows << ", " << level.moves << " move(s), cubes " << TrayText(s.cubes) << ", "
         << s.emptyTiles << " empty tiles\n";
    out_ << "  can win: " << (s.CanWin() ? "yes" : "no") << ", win share " << Percent(s.WinShare()) << " (" << s.wins
         << " of " << s.placements << "), best margin " << Signed(s.bestMargin) << '\n';
    if (s.stuck + s.fullBeforeSpread > 0)
      out_ << "  never resolves in the game for " << (s.stuck + s.fullBeforeSpread) << " placement(s)\n";
    if (slotOrder) {
      out_ << "  winning placement (slot 0 first): " << LevelSolver::FormatSlotOrder(s.winningDrops) << '\n';
    } else if (s.CanWin()) {
      out_ << "  wins only when the cubes are not dropped in slot order:";
      for (const CubeDrop& d : s.winningDrops)
        out_ << " slot " << d.slot << " on " << d.tile.x << "," << d.tile.y << ';';
      out_ << '\n';
    }
  }
  if (json) out_ << report.dump(2) << '\n';
  return code;
}

int LevelTool::Print(const std::vector<std::string>& args) {
  std::string file;
  std::string place;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--place" && i + 1 < args.size())
      place = args[++i];
    else if (file.empty())
      file = args[i];
    else {
      Usage();
      return kExitErrors;
    }
  }
  if (file.empty()) {
    Usage();
    return kExitErrors;
  }
  const LevelLoadResult loaded = LevelLoader::LoadFile(file);
  for (const LevelError& e : loaded.errors) err_ << e.ToString() << '\n';
  if (!loaded.level) return kExitErrors;
  const LevelDefinition& level = *loaded.level;
  const std::vector<std::int32_t> cubes = level.TrayCubes();
  BoardState board = level.MakeBoard();
  out_ << BoardText(level, board);
  if (place.empty()) {
    out_ << "tray: " << TrayText(cubes) << '\n';
    return kExitOk;
  }
  std::vector<CubeDrop> drops;
  std::string error;
  if (!LevelSolver::ParseSlotOrder(place, drops, error)) {
    err_ << "level_tool: --place: " << error << '\n';
    return kExitErrors;
  }
  if (drops.size() > cubes.size()) {
    err_ << "level_tool: --place lists " << drops.size() << " tiles but the tray holds " << cubes.size() << '\n';
    return kExitErrors;
  }
  for (const CubeDrop& d : drops) {
    if (!board.Place(d.tile, cubes[static_cast<std::size_t>(d.slot)])) {
      err_ << "level_tool: --place: no empty tile at " << d.tile.x << "," << d.tile.y << '\n';
      return kExitErrors;
    }
  }
  if (drops.size() < cubes.size())
    out_ << "(" << cubes.size() - drops.size() << " cube(s) left in the tray; spreading anyway)\n";
  const SpreadResult spread = WaveSpread().Run(board);
  const Resolution r = Resolution::Of(board);
  out_ << "after the spread (" << spread.rings << " ring(s), " << spread.captures << " capture(s), "
       << EndName(spread.end) << "):\n"
       << BoardText(level, board);
  for (const OwnerTotal& row : r.Ranking()) {
    const GridCoord h = board.Coord(row.heaviestTile);
    out_ << "  " << DisplayName(row.owner) << ' ' << row.total << "  (heaviest " << board.Weight(row.heaviestTile)
         << " at " << h.x << "," << h.y << ")\n";
  }
  out_ << "winner: " << DisplayName(r.Winner()) << (r.PlayerWins() ? " (player wins" : " (player loses") << ", margin "
       << Signed(r.Margin()) << ")\n";
  return kExitOk;
}

int LevelTool::Generate(const std::vector<std::string>& args) {
  GeneratorSettings settings;
  std::string outDir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mirror") {
      settings.mirror = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      err_ << "level_tool generate: " << a << " needs a value\n";
      return kExitErrors;
    }
    const std::string& v = args[++i];
    bool ok = true;
    auto range = [&](IntRange& into) {
      const auto r = ParseRange(v);
      if (r) into = *r;
      ok = r.has_value();
    };
    auto number = [&](auto& into) {
      const auto n = ParseInt(v);
      if (n && *n >= 0) into = static_cast<std::remove_reference_t<decltype(into)>>(*n);
      ok = n && *n >= 0;
    };
    if (a == "--size")
      ok = ParseSize(v, settings.columns, settings.rows);
    else if (a == "--rivals")
      range(settings.rivals);
    else if (a == "--moves")
      range(settings.moves);
    else if (a == "--holes")
      range(settings.holes);
    else if (a == "--walls")
      range(settings.walls);
    else if (a == "--friends")
      range(settings.friends);
    else if (a == "--rival-weight")
      range(settings.rivalWeight);
    else if (a == "--heavy")
      range(settings.heavy);
    else if (a == "--cubes")
      range(settings.cubes);
    else if (a == "--margin") {
      IntRange m;
      range(m);
      settings.margin = m;
    } else if (a == "--share") {
      ok = ParsePercentRange(v, settings.shareMin, settings.shareMax);
    } else if (a == "--seed")
      number(settings.seed);
    else if (a == "--count")
      number(settings.count);
    else if (a == "--tries")
      number(settings.maxProposals);
    else if (a == "--jobs")
      number(settings.jobs);
    else if (a == "--out")
      outDir = v;
    else {
      err_ << "level_tool generate: unknown option '" << a << "'\n";
      Usage();
      return kExitErrors;
    }
    if (!ok) {
      err_ << "level_tool generate: bad value '" << v << "' for " << a << '\n';
      return kExitErrors;
    }
  }
  const LevelGenerator generator(settings);
  if (const std::string problem = generator.Problem(); !problem.empty()) {
    err_ << "level_tool generate: " << problem << '\n';
    return kExitErrors;
  }
  const GeneratorRun run = generator.Run();
  for (const GeneratedLevel& g : run.kept) {
    if (outDir.empty()) {
      out_ << g.text << '\n';
      continue;
    }
    const std::filesystem::path file = std::filesystem::path(outDir) / ("gen" + std::to_string(settings.seed) + "_" +
                                                                        std::to_string(g.proposal) + ".txt");
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    std::ofstream stream(file);
    stream << g.text;
    if (!stream) {
      err_ << "level_tool generate: cannot write " << file.string() << '\n';
      return kExitErrors;
    }
    out_ << file.string() << '\n';
  }
  char speed[200];
  std::snprintf(speed, sizeof speed, "proposed %llu (%llu solved), kept %zu in %.2f s: %.0f proposed/s, %.2f kept/s\n",
                static_cast<unsigned long long>(run.proposed), static_cast<unsigned long long>(run.solved),
                run.kept.size(), run.seconds, run.ProposedPerSecond(), run.KeptPerSecond());
  err_ << speed;
  return run.kept.empty() ? kExitFindings : kExitOk;
}

int LevelTool::Curve(const std::vector<std::string>& args) {
  std::string listFile;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--summary") continue;
    if (args[i] == "--list" && i + 1 < args.size())
      listFile = args[++i];
    else
      files.push_back(args[i]);
  }
  if (listFile.empty() == files.empty()) {
    Usage();
    return kExitErrors;
  }
  LevelPlayList list;
  std::filesystem::path dir;
  if (!listFile.empty()) {
    const auto loaded = LevelPlayList::Load(listFile);
    if (!loaded) {
      err_ << "level_tool: cannot read " << listFile << '\n';
      return kExitErrors;
    }
    list = *loaded;
    dir = std::filesystem::path(listFile).parent_path();
  } else {
    list = LevelPlayList::OfFiles(files);
  }
  std::vector<LevelDefinition> levels;
  bool errors = false;
  for (const std::string& f : list.Files()) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(dir / f);
    for (const LevelError& e : loaded.errors) err_ << e.ToString() << '\n';
    if (!loaded.level) {
      errors = true;
      continue;
    }
    levels.push_back(*loaded.level);
  }
  if (errors) return kExitErrors;
  const LevelCurve::Solved solved = LevelCurve::Solve(levels);
  const LevelCurve curve = LevelCurve::Of(list, levels, solved.summaries, solved.upgraded);
  curve.Print(out_);
  return curve.Findings().empty() ? kExitOk : kExitFindings;
}

}  // namespace game

namespace game {

// The game reads the table at start instead of solving 120 boards on a phone.
int LevelTool::Stars(const std::vector<std::string>& args) {
  std::string listFile, outFile;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--list")
      listFile = args[i + 1];
    else if (args[i] == "--out")
      outFile = args[i + 1];
  }
  if (listFile.empty() || outFile.empty() || args.size() != 4) {
    Usage();
    return kExitErrors;
  }
  const auto list = LevelPlayList::Load(listFile);
  if (!list) {
    err_ << "level_tool: cannot read " << listFile << '\n';
    return kExitErrors;
  }
  const std::filesystem::path dir = std::filesystem::path(listFile).parent_path();
  std::vector<LevelDefinition> levels;
  std::vector<std::string> files;
  bool errors = false;
  for (const std::string& f : list->Files()) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(dir / f);
    for (const LevelError& e : loaded.errors) err_ << e.ToString() << '\n';
    if (!loaded.level) {
      errors = true;
      continue;
    }
    levels.push_back(*loaded.level);
    files.push_back(f);
  }
  if (errors) return kExitErrors;
  const std::vector<SolveSummary> summaries = BatchSolver::SolveAll(levels);
  std::ostringstream table;
  table << "# level_tool stars: FILE TWO THREE FINGERPRINT (margins for 2 and 3 stars; made at build time)\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const SolveSummary& s = summaries[i];
    const StarThresholds t =
        s.gaveUp || s.placements == 0 ? StarThresholds{} : LevelStars::FromBestMargin(s.bestMargin);
    table << LevelStars::TableLine(files[i], levels[i], t) << '\n';
  }
  // Replaced whole, so a build stopped half-way leaves no short table behind.
  const std::string temp = outFile + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << table.str();
    if (!out.flush()) {
      err_ << "level_tool: cannot write " << temp << '\n';
      return kExitErrors;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, outFile, ec);
  if (ec) {
    err_ << "level_tool: cannot write " << outFile << ": " << ec.message() << '\n';
    return kExitErrors;
  }
  return kExitOk;
}

}  // namespace game
