/*
 * Turns argv into a CommandLine in one pass over its defaults and stops at the first problem,
 * returning nullopt with a message in `error`. Flags set a bool; other options take the next
 * argument through the `value` lambda, and numbers then go through ToNumber. Rules that join
 * several options are checked after the loop, so the order of options does not matter. When an
 * option with a value is repeated, the last one wins.
 */
#include "game/app/CommandLine.h"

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
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` onto the value, so the loop does not read it as an option. Whatever comes next is
    // taken, even text that begins with dashes.
    auto value = [&](std::string& out) {
      // An empty value ("--report ''") would otherwise be ignored in silence.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") c.headless = true;
    else if (a == "--offscreen") c.offscreen = true;
    else if (a == "--fullscreen") c.fullscreen = true;
    else if (a == "--showcase") c.showcase = true;
    else if (a == "--debug-keys") c.debugKeys = true;
    else if (a == "--frame-time") c.frameTime = true;
    else if (a == "--verbose") c.verbose = true;
    else if (a == "--list-ui") c.listUi = true;
    else if (a == "--paced") c.paced = true;
    else if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--data-dir") { if (!value(c.dataDir)) return std::nullopt; }
    else if (a == "--assets") { if (!value(c.assetDir)) return std::nullopt; }
    else if (a == "--font") { if (!value(c.fontPath)) return std::nullopt; }
    else if (a == "--screenshot") { if (!value(c.screenshot)) return std::nullopt; }
    else if (a == "--level") { if (!value(c.level)) return std::nullopt; }
    else if (a == "--place") { if (!value(c.place)) return std::nullopt; }
    else if (a == "--report") { if (!value(c.report)) return std::nullopt; }
    else if (a == "--script") { if (!value(c.script)) return std::nullopt; }
    else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      size_t x = v.find('x');
      // "540x960" splits at the first x into 540 and 960; "64x64x2" fails because "64x2" is not a
      // number. The missing x must be tested first, as the substr calls rely on a valid position,
      // and the range tests need both numbers read.
      if (x == std::string::npos || !ToNumber(v.substr(0, x), c.width) || !ToNumber(v.substr(x + 1), c.height) ||
          c.width < 64 || c.height < 64 || c.width > 16384 || c.height > 16384) {
        error = "--size wants WxH (64 to 16384 each), not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v)) return std::nullopt;
      // The target is unsigned and 64 bits wide, so a minus sign or a larger number is refused,
      // while 0 is accepted.
      if (!ToNumber(v, s)) {
        error = "--seed wants a whole number, not '" + v + "'";
        return std::nullopt;
      }
      c.seed = s;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ToNumber(v, c.frames) || c.frames < 1) {
        error = "--frames wants a positive whole number, not '" + v + "'";
        return std::nullopt;
      }
    } else {
      // Bare words end here too, since there are no positional arguments.
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // `value` refuses empty text, so an empty string in these checks means the option was not given.
  if (!c.place.empty() && c.level.empty()) {
    error = "--place needs --level";
    return std::nullopt;
  }
  // --script and --list-ui may be used together, and either may be joined with --level.
  if ((!c.script.empty() || c.listUi) && (!c.place.empty() || c.showcase)) {
    error = "--script and --list-ui drive the game screen, not --place or --showcase";
    return std::nullopt;
  }
  return c;
}

}  // namespace game
