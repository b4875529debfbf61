#include "game/app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace game {
namespace {

template <class T>
bool ToNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ReadSize(const std::string& v, CommandLine& c, std::string& error) {
  size_t x = v.find('x');
  if (x == std::string::npos || !ToNumber(v.substr(0, x), c.width) || !ToNumber(v.substr(x + 1), c.height) ||
      c.width < 64 || c.height < 64 || c.width > 16384 || c.height > 16384) {
    error = "--size wants WxH (64 to 16384 each), not '" + v + "'";
    return false;
  }
  return true;
}

bool ReadSeed(const std::string& v, CommandLine& c, std::string& error) {
  uint64_t s = 0;
  if (!ToNumber(v, s)) {
    error = "--seed wants a whole number, not '" + v + "'";
    return false;
  }
  c.seed = s;
  return true;
}

bool ReadFrames(const std::string& v, CommandLine& c, std::string& error) {
  if (!ToNumber(v, c.frames) || c.frames < 1) {
    error = "--frames wants a positive whole number, not '" + v + "'";
    return false;
  }
  return true;
}

// Every option once: a switch, a text value, or a number read by its own rule.
struct Option {
  const char* name;
  bool CommandLine::*flag = nullptr;
  std::string CommandLine::*text = nullptr;
  bool (*number)(const std::string&, CommandLine&, std::string&) = nullptr;
};
const Option kOptions[] = {
    {"--headless", &CommandLine::headless},
    {"--offscreen", &CommandLine::offscreen},
    {"--fullscreen", &CommandLine::fullscreen},
    {"--showcase", &CommandLine::showcase},
    {"--debug-keys", &CommandLine::debugKeys},
    {"--frame-time", &CommandLine::frameTime},
    {"--verbose", &CommandLine::verbose},
    {"--list-ui", &CommandLine::listUi},
    {"--paced", &CommandLine::paced},
    {"--help", &CommandLine::help},
    {"-h", &CommandLine::help},
    {"--data-dir", nullptr, &CommandLine::dataDir},
    {"--assets", nullptr, &CommandLine::assetDir},
    {"--font", nullptr, &CommandLine::fontPath},
    {"--screenshot", nullptr, &CommandLine::screenshot},
    {"--level", nullptr, &CommandLine::level},
    {"--place", nullptr, &CommandLine::place},
    {"--report", nullptr, &CommandLine::report},
    {"--script", nullptr, &CommandLine::script},
    {"--size", nullptr, nullptr, ReadSize},
    {"--seed", nullptr, nullptr, ReadSeed},
    {"--frames", nullptr, nullptr, ReadFrames},
};

const Option* Find(const std::string& name) {
  for (const Option& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: cubeflood [options]\n"
         "  --size WxH          window size in points (default 540x960)\n"
         "  --fullscreen        start fullscreen (F11 toggles)\n"
         "  --data-dir DIR      where progress, settings and logs are kept\n"
         "  --assets DIR        where the game's assets are\n"
         "  --font FILE         the TTF used for all text\n"
         "  --seed N            seed of the game's random numbers\n"
         "  --headless          run without a window\n"
         "  --offscreen         render without a display (SDL offscreen driver)\n"
         "  --frames N          stop after N frames\n"
         "  --paced             pace offscreen frames to 60 Hz as a display would\n"
         "  --screenshot FILE   save the last frame as a PNG\n"
         "  --level FILE        play this level file\n"
         "  --place \"X,Y;X,Y\"   with --headless --level: drop the tray's cubes there\n"
         "  --report FILE       with --place: write the outcome as JSON\n"
         "  --script FILE       drive the screens with the steps of FILE (see README)\n"
         "  --list-ui           print every pressable object on screen as JSON\n"
         "  --showcase          the renderer showcase instead of the game\n"
         "  --debug-keys        J: heavier cubes, K: one more move, V: the victory screen (on in debug builds)\n"
         "  --frame-time        show the frame-time overlay (F3 toggles it)\n"
         "  --verbose           the log's info lines on stderr too (they always go to log.txt)\n";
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
    if (option->text) c.*option->text = v;
    else if (!option->number(v, c, error)) return std::nullopt;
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
