#include "game/diagnostics/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/app/HeadlessHarness.h"
#include "engine/app/Runtime.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/services/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/core/LevelManager.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/diagnostics/PlayState.h"
#include "game/input/DragableController.h"
#include "game/rules/LevelLoader.h"
#include "game/shop/ColorWheelPanel.h"
#include "game/shop/SkinSlotPiece.h"
#include "game/shop/ThemeSlotPiece.h"

namespace game {
namespace {

constexpr size_t kMaxScriptBytes = 1 << 20;
// Editors on Windows open a UTF-8 file with one.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct KeyName {
  const char* name;
  engine::Key key;
};
constexpr KeyName kKeyNames[] = {
    {"Escape", engine::Key::Escape}, {"Space", engine::Key::Space},
    {"Return", engine::Key::Return}, {"Backspace", engine::Key::Backspace},
    {"Tab", engine::Key::Tab},       {"Left", engine::Key::Left},
    {"Right", engine::Key::Right},   {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},     {"F11", engine::Key::F11},
};

std::optional<engine::Key> ParseKey(const std::string& s) {
  // Single letters and digits are computed by offset, which relies on the key enum listing A to Z
  // and Num0 to Num9 without gaps: 'c' becomes 'C' and then A + 2.
  if (s.size() == 1) {
    char c = s[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (c - '0'));
  }
  for (const KeyName& k : kKeyNames)
    if (s == k.name) return k.key;
  return std::nullopt;
}

// strtof, not from_chars: the web's libc++ has no floating-point from_chars.
bool ParseFloat(const std::string& s, float& out) {
  // strtof would skip leading white space, so it is refused here first.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtof(s.c_str(), &end);
  // Every character must be used, which refuses "5px". The errno test catches values out of range
  // such as "1e99", and isfinite the spelled-out "inf" and "nan".
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParsePoint(const std::string& s, glm::vec2& out) {
  size_t comma = s.find(',');
  // Splits at the first comma, so "1,2,3" fails on its second half "2,3". On failure `out` may
  // already hold a new x.
  return comma != std::string::npos && ParseFloat(s.substr(0, comma), out.x) && ParseFloat(s.substr(comma + 1), out.y);
}

// A tile no level can have is refused here: the step later converts it to
// whole grid numbers, and a float past the int range has no such number.
bool OnSomeBoard(glm::vec2 tile) {
  return tile.x >= 0 && tile.y >= 0 && tile.x < LevelLoader::kMaxColumns && tile.y < LevelLoader::kMaxRows;
}

// The line's words: blanks separate them, and a double-quoted stretch keeps
// its blanks ("Input Panel"). False on a quote left open.
bool SplitWords(std::string_view line, std::vector<std::string>& out) {
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) out.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) out.push_back(std::move(word));
  return !quoted;
}

// Script points count from the top left; the engine's pointer from the bottom left.
glm::vec2 ToPointer(glm::vec2 p) { return {p.x, static_cast<float>(engine::Runtime::Get().ScreenSize().y) - p.y}; }

// The first label in the object's tree, depth first.
std::string TextOf(const engine::GameObject& o) {
  if (auto* t = o.GetComponent<engine::Text>()) return t->GetText();
  for (engine::Transform* child : o.GetTransform().Children()) {
    // Hidden children are passed over so that the text matches what is shown.
    if (!child->Owner().ActiveSelf()) continue;
    std::string s = TextOf(child->Owner());
    if (!s.empty()) return s;
  }
  return "";
}

// Whether a press would do something now: the shop's slots keep their own
// flag, the wheel takes no press while it spins.
bool Interactable(const engine::GameObject& o) {
  if (auto* b = o.GetComponent<engine::Button>()) return b->Interactable();
  if (auto* p = o.GetComponent<SkinSlotPiece>()) return p->isInteractable;
  if (auto* p = o.GetComponent<ThemeSlotPiece>()) return p->isInteractable;
  if (auto* w = o.GetComponent<ColorWheelPanel>()) return !w->Spinning();
  return true;
}

bool PointerTarget(const engine::GameObject& o) { return o.GetComponent<engine::PointerDownHandler>() != nullptr; }

// The object's rectangle in screen pixels (origin bottom left): min and max.
std::pair<glm::vec2, glm::vec2> ScreenRect(const engine::GameObject& o) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  // An object without a rectangle yields an empty one at the origin.
  if (!rt) return {glm::vec2(0), glm::vec2(0)};
  glm::vec2 lo = rt->RectMin(), hi = rt->RectMax();
  const engine::Transform& t = o.GetTransform();
  glm::vec2 a = glm::vec2(t.TransformPoint({lo.x, lo.y, 0})), b = glm::vec2(t.TransformPoint({hi.x, hi.y, 0}));
  // Sorting the corners keeps min below max even if a negative scale mirrors the object.
  return {glm::min(a, b), glm::max(a, b)};
}

// Each step once: its word, how many arguments follow it, what it is, and
// how its arguments are read (none: the word alone says it all).
using ReadStep = bool (*)(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string& why);
struct StepVerb {
  const char* verb;
  size_t arguments;
  ScriptRunner::Step::Kind kind;
  ReadStep read = nullptr;
  bool afterDraw = false;  // acts on the frame just drawn, not on the next frame's input
};

bool ReadName(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string&) {
  s.name = w[1];
  return true;
}

bool ReadTap(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string& why) {
  if (ParsePoint(w[1], s.from)) return true;
  why = "tap wants X,Y, not '" + w[1] + "'";
  return false;
}

// From an object or from a point: the first argument decides.
bool ReadDrag(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string& why) {
  if (!ParsePoint(w[2], s.to)) {
    why = "drag wants an end point X,Y, not '" + w[2] + "'";
    return false;
  }
  if (ParsePoint(w[1], s.from)) {
    s.kind = ScriptRunner::Step::Kind::Drag;
  } else {
    s.kind = ScriptRunner::Step::Kind::DragObject;
    s.name = w[1];
  }
  return true;
}

bool ReadTile(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string& why) {
  if (!ParsePoint(w[1], s.from) || s.from != glm::floor(s.from)) {
    why = w[0] + " wants a tile X,Y in whole numbers, not '" + w[1] + "'";
    return false;
  }
  if (!OnSomeBoard(s.from)) {
    why = w[0] + " wants a tile X,Y from 0,0 to " + std::to_string(LevelLoader::kMaxColumns - 1) + "," +
          std::to_string(LevelLoader::kMaxRows - 1) + ", not '" + w[1] + "'";
    return false;
  }
  return true;
}

bool ReadWait(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string& why) {
  if (ParseFloat(w[1], s.seconds) && s.seconds >= 0 && s.seconds <= 3600) return true;
  why = "wait wants seconds from 0 to 3600, not '" + w[1] + "'";
  return false;
}

bool ReadKey(const std::vector<std::string>& w, ScriptRunner::Step& s, std::string& why) {
  auto key = ParseKey(w[1]);
  if (!key) {
    why = "unknown key '" + w[1] + "'";
    return false;
  }
  s.key = *key;
  return true;
}

using Kind = ScriptRunner::Step::Kind;
constexpr StepVerb kStepVerbs[] = {
    {"press", 1, Kind::Press, ReadName},         {"tap", 1, Kind::Tap, ReadTap},
    {"drag", 2, Kind::Drag, ReadDrag},           {"place", 1, Kind::Place, ReadTile},
    {"carry", 1, Kind::Carry, ReadTile},         {"release", 0, Kind::Release},
    {"wait", 1, Kind::Wait, ReadWait},           {"key", 1, Kind::Key, ReadKey},
    {"shot", 1, Kind::Shot, ReadName, true},     {"die", 0, Kind::Die, nullptr, true},
    {"list-ui", 0, Kind::ListUi, nullptr, true},
};

const StepVerb* FindVerb(const std::string& verb) {
  for (const StepVerb& v : kStepVerbs)
    if (verb == v.verb) return &v;
  return nullptr;
}

engine::GameObject* NextTrayCube() {
  // Takes the lowest slot that still holds a cube, so successive place steps work through the tray
  // without naming slots.
  for (int slot = 0; slot < 3; ++slot)
    if (engine::GameObject* cube = PlayState::TrayCube(slot)) return cube;
  return nullptr;
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path, std::string& error) {
  auto text = engine::FileSystem::ReadWholeFile(path);
  if (!text) {
    error = engine::PrintableText::Of(path) + ": cannot read the script";
    return std::nullopt;
  }
  if (text->size() > kMaxScriptBytes) {
    error = engine::PrintableText::Of(path) + ": the script is larger than 1 MiB";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

std::optional<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& file, std::string& error) {
  ScriptRunner runner;
  runner.file_ = file;
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto bad = [&](const std::string& why) {
      // The script's own bytes are echoed: no escape code reaches the terminal.
      error = engine::PrintableText::Of(file + ":" + std::to_string(number) + ": " + why);
      return std::nullopt;
    };
    const size_t first = line.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::vector<std::string> w;
    if (!SplitWords(line, w)) return bad("a quote is not closed");
    Step s;
    s.line = number;
    const std::string& verb = w[0];
    const StepVerb* known = FindVerb(verb);
    if (!known) return bad("unknown step '" + verb + "'");
    if (w.size() != known->arguments + 1) return bad("wrong arguments for '" + verb + "'");
    s.kind = known->kind;
    std::string why;
    if (known->read && !known->read(w, s, why)) return bad(why);
    runner.steps_.push_back(s);
  }
  return runner;
}

bool ScriptRunner::Step::RunsAfterDraw() const {
  for (const StepVerb& v : kStepVerbs)
    if (v.kind == kind) return v.afterDraw;
  return false;
}

std::vector<std::string> ScriptRunner::StepWords() {
  std::vector<std::string> words;
  for (const StepVerb& v : kStepVerbs) words.emplace_back(v.verb);
  return words;
}

ScriptRunner ScriptRunner::ListUiOnly() {
  ScriptRunner runner;
  // Takes the place of a script path at the front of error messages.
  runner.file_ = "--list-ui";
  Step s;
  s.kind = Step::Kind::ListUi;
  runner.steps_.push_back(s);
  return runner;
}

// A script path takes precedence, and listUi is then ignored. True with an empty `out` means that
// neither was asked for; false means that the script could not be loaded and the reason has been
// printed.
bool ScriptRunner::FromOptions(const std::string& scriptPath, bool listUi, std::optional<ScriptRunner>& out) {
  out.reset();
  if (scriptPath.empty()) {
    if (listUi) out = ListUiOnly();
    return true;
  }
  std::string error;
  out = Load(scriptPath, error);
  if (!out) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

bool ScriptRunner::Fail(const Step& step, const std::string& message) {
  error_ = engine::PrintableText::Of(file_ + ":" + std::to_string(step.line) + ": " + message);
  std::fprintf(stderr, "%s\n", error_.c_str());
  failed_ = ended_ = true;
  actions_.clear();
  return false;
}

glm::vec2 ScriptRunner::CentreOf(const engine::GameObject& object) {
  auto [lo, hi] = ScreenRect(object);
  return (lo + hi) * 0.5f;
}

engine::GameObject* ScriptRunner::FindPressable(engine::World& world, const std::string& name) {
  engine::GameObject* plain = nullptr;
  engine::GameObject* pressable = nullptr;
  world.ForEachBehaviour<engine::RectTransform>([&](engine::RectTransform& rt) {
    engine::GameObject& o = rt.Owner();
    if (pressable || o.Name() != name || !o.ActiveInHierarchy() || o.IsDestroying()) return;
    if (PointerTarget(o))
      pressable = &o;
    else if (!plain)
      plain = &o;
  });
  return pressable ? pressable : plain;
}

nlohmann::ordered_json ScriptRunner::ListUi(engine::World& world, glm::vec2 screen) {
  auto list = nlohmann::ordered_json::array();
  engine::UiSystem& ui = engine::Runtime::Get().Ui();
  world.ForEachBehaviour<engine::RectTransform>([&](engine::RectTransform& rt) {
    engine::GameObject& o = rt.Owner();
    if (!o.ActiveInHierarchy() || o.IsDestroying() || !PointerTarget(o)) return;
    auto [lo, hi] = ScreenRect(o);
    glm::vec2 centre = (lo + hi) * 0.5f;
    // Drops objects entirely off the screen; one that is partly visible goes on to the next test.
    if (hi.x <= 0 || hi.y <= 0 || lo.x >= screen.x || lo.y >= screen.y) return;
    // Covered by another panel (the shop over the side panel): not pressable.
    engine::Graphic* hit = ui.Raycast(world, centre);
    bool reached = false;
    // Climbs from the graphic that was hit to the nearest object that takes presses. A label
    // inside a button leads up to the button, which is listed; a different target met first means
    // that the press would go there instead.
    for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
      if (&t->Owner() == &o) reached = true;
      if (reached || PointerTarget(t->Owner())) break;
    }
    if (!reached) return;
    // The top edge is the screen height minus the upper y, since the list counts from the top
    // left: 800 - 700 gives 100.
    list.push_back({{"name", o.Name()},
                    {"rect", {lo.x, screen.y - hi.y, hi.x - lo.x, hi.y - lo.y}},
                    {"interactable", Interactable(o)},
                    {"text", TextOf(o)}});
  });
  nlohmann::ordered_json out;
  out["screen"] = {screen.x, screen.y};
  out["objects"] = list;
  return out;
}

// Queues moves + 2 frames: the press, the moves and the release. Both points are in the engine's
// pointer coordinates, and with `moves` at 0 only a press and a release remain.
void ScriptRunner::QueuePointerPath(glm::vec2 from, glm::vec2 to, int moves) {
  actions_.push_back([from](engine::InputFrame& in) {
    in.pointer = from;
    in.pointerPressed = in.pointerHeld = true;
    return Result::Next;
  });
  for (int i = 1; i <= moves; ++i)
    actions_.push_back([from, to, i, moves](engine::InputFrame& in) {
      // The last move, with i equal to moves, already lies on `to`, so the release happens without
      // a jump.
      in.pointer = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
      in.pointerHeld = true;
      return Result::Next;
    });
  actions_.push_back([to](engine::InputFrame& in) {
    in.pointer = to;
    in.pointerReleased = true;
    return Result::Next;
  });
}

void ScriptRunner::QueuePlace(const Step& step) {
  // Like --place: press the cube, carry it so it hangs over the tile, let go
  // (a carry keeps holding it until a release step).
  struct State {
    engine::GameObject* cube = nullptr;
    glm::vec2 from{0}, to{0};
    double waitedSince = -1;
  };
  auto state = std::make_shared<State>();
  GridCoord tile{static_cast<int32_t>(step.from.x), static_cast<int32_t>(step.from.y)};
  actions_.push_back([this, step, state, tile](engine::InputFrame& in) {
    BlockGrid* grid = BlockGrid::instance.Get();
    if (!grid) return Fail(step, "no board on screen"), Result::Skip;
    if (!grid->blockTileDict.count(tile))
      return Fail(step, "no tile at " + std::to_string(tile.x) + "," + std::to_string(tile.y)), Result::Skip;
    if (state->waitedSince < 0) state->waitedSince = engine::Time::UnscaledNow();
    engine::GameObject* cube = NextTrayCube();
    auto* drag = cube ? cube->GetComponent<DragableController>() : nullptr;
    engine::Camera* cam = engine::Camera::Main();
    // A cube coming back from a refused drop takes presses again when it lands.
    if (!drag || !drag->isInteractable || !cam) {
      if (engine::Time::UnscaledNow() - state->waitedSince > kReadySeconds)
        return Fail(step, cube ? "the tray cube never became pressable" : "no cube left in the tray"), Result::Skip;
      return Result::Stay;
    }
    state->cube = cube;
    state->from = glm::vec2(cam->WorldToScreenPoint(cube->GetTransform().TransformPoint({0, 0.15f, 0})));
    in.pointer = state->from;
    in.pointerPressed = in.pointerHeld = true;
    return Result::Next;
  });
  for (int i = 1; i <= kDragFrames; ++i)
    actions_.push_back([state, tile, i](engine::InputFrame& in) {
      if (i == 1) {
        // The drag's depth and grip are known once the press has landed.
        BlockGrid* grid = BlockGrid::instance.Get();
        auto* drag = state->cube ? state->cube->GetComponent<DragableController>() : nullptr;
        engine::Camera* cam = engine::Camera::Main();
        state->to = state->from;
        if (grid && drag && cam)
          if (auto it = grid->blockTileDict.find(tile); it != grid->blockTileDict.end())
            state->to =
                PlayState::PointerOver(*cam, drag->mZCoord, drag->mOffset, it->second->GetTransform().Position());
      }
      in.pointer = state->from + (state->to - state->from) * (static_cast<float>(i) / kDragFrames);
      in.pointerHeld = true;
      return Result::Next;
    });
  const bool release = step.kind == Step::Kind::Place;
  actions_.push_back([this, state, release](engine::InputFrame& in) {
    in.pointer = state->to;
    if (release)
      in.pointerReleased = true;
    else {
      in.pointerHeld = held_ = true;
      heldAt_ = state->to;
    }
    return Result::Next;
  });
}

bool ScriptRunner::StartStep(const Step& s) {
  engine::World& world = engine::Runtime::Get().GetWorld();
  switch (s.kind) {
    case Step::Kind::Press:
    case Step::Kind::DragObject: {
      engine::GameObject* o = FindPressable(world, s.name);
      if (!o) return Fail(s, "no object named '" + s.name + "' on screen");
      glm::vec2 c = CentreOf(*o);
      QueuePointerPath(c, s.kind == Step::Kind::Press ? c : ToPointer(s.to),
                       s.kind == Step::Kind::Press ? 0 : kDragFrames);
      return true;
    }
    case Step::Kind::Tap: QueuePointerPath(ToPointer(s.from), ToPointer(s.from), 0); return true;
    case Step::Kind::Drag: QueuePointerPath(ToPointer(s.from), ToPointer(s.to), kDragFrames); return true;
    case Step::Kind::Place:
    case Step::Kind::Carry: QueuePlace(s); return true;
    case Step::Kind::Release:
      actions_.push_back([this](engine::InputFrame& in) {
        in.pointerReleased = true;
        held_ = false;
        return Result::Next;
      });
      return true;
    case Step::Kind::Wait: {
      double end = engine::Time::Now() + s.seconds;
      actions_.push_back(
          [end](engine::InputFrame&) { return engine::Time::Now() + 1e-6 >= end ? Result::Skip : Result::Stay; });
      return true;
    }
    case Step::Kind::Key: {
      engine::Key key = s.key;
      actions_.push_back([key](engine::InputFrame& in) {
        in.keysDown.push_back(key);
        return Result::Next;
      });
      return true;
    }
    default: return true;  // the steps that take no frame run after a frame is drawn
  }
}

bool ScriptRunner::BeforeFrame(engine::InputFrame& input) {
  if (ended_) return false;
  // A carried cube stays where the script left the pointer, not under the
  // real mouse.
  glm::vec2 pointer = held_ ? heldAt_ : input.pointer;
  input = {};
  input.pointer = pointer;
  input.pointerHeld = held_;
  if (!ready_) {
    // Scripts start on the game screen, after the start-up scene has moved on.
    if (readySince_ < 0) readySince_ = engine::Time::UnscaledNow();
    ready_ = LevelManager::instance && BlockGrid::instance;
    if (!ready_ && engine::Time::UnscaledNow() - readySince_ > kReadySeconds) {
      Step first;
      return Fail(first, "the game screen did not come up");
    }
    return true;
  }
  for (;;) {
    while (actions_.empty()) {
      if (next_ >= steps_.size()) {
        ended_ = true;
        return false;
      }
      const Step& s = steps_[next_];
      if (s.RunsAfterDraw()) return true;  // a frame first, then AfterFrame runs it
      ++next_;
      if (!StartStep(s)) return false;
    }
    Result r = actions_.front()(input);
    if (ended_) return false;
    if (r == Result::Stay) return true;
    actions_.pop_front();
    if (r == Result::Next) return true;
  }
}

void ScriptRunner::AfterFrame(const std::function<bool(const std::string&)>& savePng) {
  // Waits until the queued input has been played out, so a shot shows the result of the steps
  // before it.
  if (!ready_ || ended_ || !actions_.empty()) return;
  // Neighbouring shot and list-ui steps all run on the same finished frame; the first step that
  // needs input ends the loop.
  while (next_ < steps_.size()) {
    const Step& s = steps_[next_];
    if (s.kind == Step::Kind::Shot) {
      if (!savePng) return void(Fail(s, "shot needs a renderer: run with --offscreen"));
      if (!savePng(s.name)) return void(Fail(s, "cannot write " + s.name));
    } else if (s.kind == Step::Kind::ListUi) {
      engine::Runtime& rt = engine::Runtime::Get();
      std::printf("%s\n", ListUi(rt.GetWorld(), glm::vec2(rt.ScreenSize())).dump().c_str());
      std::fflush(stdout);
    } else if (s.kind == Step::Kind::Die) {
      // Flushes all open output streams first, since a killed process would lose what they still
      // buffer.
      std::fflush(nullptr);
      // A crash at this very moment, for the crash-safety checks: no clean-up runs.
#ifdef SIGKILL
      std::raise(SIGKILL);
#endif
      // Ends the process where SIGKILL is not defined.
      std::abort();
    } else {
      return;
    }
    ++next_;
  }
}

int ScriptRunner::RunHeadless(engine::Runtime& runtime) {
  engine::InputFrame input;
  while (BeforeFrame(input)) {
    runtime.Frame(engine::HeadlessHarness::kFrameSeconds, input);
    // Passes no way to save a picture, so a shot step fails in a run without a renderer.
    AfterFrame({});
  }
  return ExitCode();
}

}  // namespace game
