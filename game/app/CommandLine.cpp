#include "game/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace game {
namespace {

// Succeeds only if the whole string is one number that fits T: "12" passes, while "12px", " 12",
// "+12" and an empty string fail. A failed call may still have written `out`, as "12px" does, so
// callers must test the result before using it.
template <class T>
bool ToNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ReadSize(const char* name, const std::string& v, CommandLine& c, std::string& error) {
  size_t x = v.find('x');
  if (x == std::string::npos || !ToNumber(v.substr(0, x), c.width) || !ToNumber(v.substr(x + 1), c.height) ||
      c.width < 64 || c.height < 64 || c.width > 16384 || c.height > 16384) {
    error = std::string(name) + " wants WxH (64 to 16384 each), not '" + v + "'";
    return false;
  }
  return true;
}

bool ReadSeed(const char* name, const std::string& v, CommandLine& c, std::string& error) {
  uint64_t s = 0;
  if (!ToNumber(v, s)) {
    error = std::string(name) + " wants a whole number, not '" + v + "'";
    return false;
  }
  c.seed = s;
  return true;
}

bool ReadFrames(const char* name, const std::string& v, CommandLine& c, std::string& error) {
  if (!ToNumber(v, c.frames) || c.frames < 1) {
    error = std::string(name) + " wants a positive whole number, not '" + v + "'";
    return false;
  }
  return true;
}

// Every option once, in the order the usage lists them: a switch, a text
// value, or a number read by its own rule; what its value looks like and
// what it does (no help: left out of the usage).
struct Option {
  const char* name;
  bool CommandLine::*flag = nullptr;
  std::string CommandLine::*text = nullptr;
  bool (*number)(const char*, const std::string&, CommandLine&, std::string&) = nullptr;
  const char* value = "";
  const char* help = nullptr;
};
const Option kOptions[] = {
    {"--size", nullptr, nullptr, ReadSize, "WxH", "window size in points (default 540x960)"},
    {"--fullscreen", &CommandLine::fullscreen, nullptr, nullptr, "", "start fullscreen (F11 toggles)"},
    {"--data-dir", nullptr, &CommandLine::dataDir, nullptr, "DIR", "where progress, settings and logs are kept"},
    {"--assets", nullptr, &CommandLine::assetDir, nullptr, "DIR", "where the game's assets are"},
    {"--font", nullptr, &CommandLine::fontPath, nullptr, "FILE", "the TTF used for all text"},
    {"--seed", nullptr, nullptr, ReadSeed, "N", "seed of the game's random numbers"},
    {"--headless", &CommandLine::headless, nullptr, nullptr, "", "run without a window"},
    {"--offscreen", &CommandLine::offscreen, nullptr, nullptr, "", "render without a display (SDL offscreen driver)"},
    {"--frames", nullptr, nullptr, ReadFrames, "N", "stop after N frames"},
    {"--paced", &CommandLine::paced, nullptr, nullptr, "", "pace offscreen frames to 60 Hz as a display would"},
    {"--screenshot", nullptr, &CommandLine::screenshot, nullptr, "FILE", "save the last frame as a PNG"},
    {"--level", nullptr, &CommandLine::level, nullptr, "FILE", "play this level file"},
    {"--place", nullptr, &CommandLine::place, nullptr, "\"X,Y;X,Y\"",
     "with --headless --level: drop the tray's cubes there"},
    {"--report", nullptr, &CommandLine::report, nullptr, "FILE", "with --place: write the outcome as JSON"},
    {"--script", nullptr, &CommandLine::script, nullptr, "FILE",
     "drive the screens with the steps of FILE (see README)"},
    {"--list-ui", &CommandLine::listUi, nullptr, nullptr, "", "print every pressable object on screen as JSON"},
    {"--showcase", &CommandLine::showcase, nullptr, nullptr, "", "the renderer showcase instead of the game"},
    {"--debug-keys", &CommandLine::debugKeys, nullptr, nullptr, "",
     "J: heavier cubes, K: one more move, V: the victory screen (on in debug builds)"},
    {"--frame-time", &CommandLine::frameTime, nullptr, nullptr, "", "show the frame-time overlay (F3 toggles it)"},
    {"--verbose", &CommandLine::verbose, nullptr, nullptr, "",
     "the log's info lines on stderr too (they always go to log.txt)"},
    {"--help", &CommandLine::help},
    {"-h", &CommandLine::help},
};

const Option* Find(const std::string& name) {
  for (const Option& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

std::string MakeUsage() {
  constexpr size_t kHelpColumn = 22;  // two blanks of indent, then the name and its value
  std::string usage = "usage: cubeflood [options]\n";
  for (const Option& o : kOptions) {
    if (!o.help) continue;
    std::string left = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
    left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
    usage += left + o.help + "\n";
  }
  return usage;
}

}  // namespace

const char* CommandLine::Usage() {
  static const std::string usage = MakeUsage();
  return usage.c_str();
}

std::vector<std::string> CommandLine::OptionNames() {
  std::vector<std::string> names;
  for (const Option& o : kOptions) names.emplace_back(o.name);
  return names;
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const Option* option = Find(a);
    if (!option) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
    if (option->flag) {
      c.*option->flag = true;
      continue;
    }
    // An empty value ("--report ''") would otherwise be ignored in silence,
    // and a forgotten one ("--data-dir --headless") would swallow the next
    // option. A file that really is named like an option is reached as ./--x.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string v = argv[++i];
    if (Find(v)) {
      const bool path = option->text && option->text != &CommandLine::place;
      error = a + " needs a value, not the option " + v + (path ? " (write ./" + v + " for a file of that name)" : "");
      return std::nullopt;
    }
    if (option->text)
      c.*option->text = v;
    else if (!option->number(option->name, v, c, error))
      return std::nullopt;
  }
  if (!c.place.empty() && c.level.empty()) {
    error = "--place needs --level";
    return std::nullopt;
  }
  if ((!c.script.empty() || c.listUi) && (!c.place.empty() || c.showcase)) {
    error = "--script and --list-ui drive the game screen, not --place or --showcase";
    return std::nullopt;
  }
  return c;
}

}  // namespace game
