#pragma once
// A script of screen steps (press, tap, drag, place, wait, key, shot, die,
// list-ui) played into the running game one frame at a time through the real
// pointer path, so tests, screenshots and crash checks drive screens without
// a person. The loop that runs the game asks it for each frame's input and
// lets it act after the frame is drawn.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace engine {
class Runtime;
class World;
class GameObject;
}  // namespace engine

namespace game {

class ScriptRunner {
 public:
  // Exit codes of a run driven by a script.
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 2;
  static constexpr int kDragFrames = 12;
  // How long the game scene and a tray cube get to become ready.
  static constexpr float kReadySeconds = 10.0f;

  struct Step {
    enum class Kind { Press, Tap, DragObject, Drag, Place, Carry, Release, Wait, Key, Shot, Die, ListUi };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string name;  // object to press or drag, or the shot's file
    glm::vec2 from{0.0f}, to{0.0f};
    float seconds = 0.0f;
    engine::Key key = engine::Key::Unknown;

    // Whether it acts on the frame just drawn (a shot, a listing, a kill)
    // rather than setting a frame's input.
    bool RunsAfterDraw() const;
  };
  // Every step's word, in the order the README lists them.
  static std::vector<std::string> StepWords();

  // Reads a script; on a problem, nullopt with "file:line: message" in `error`.
  static std::optional<ScriptRunner> Load(const std::string& path, std::string& error);
  static std::optional<ScriptRunner> Parse(const std::string& text, const std::string& file, std::string& error);
  // The script of `--list-ui` alone.
  static ScriptRunner ListUiOnly();
  // The script the command line asks for (a file, or --list-ui alone), if
  // any, in `out`; false (with the message printed) when it cannot be read.
  static bool FromOptions(const std::string& scriptPath, bool listUi, std::optional<ScriptRunner>& out);

  // Sets the input of the next frame. False once the script has ended (passed
  // or failed); the loop then stops and returns ExitCode().
  bool BeforeFrame(engine::InputFrame& input);
  // After the frame is drawn: runs the steps that take no frame (shot, list-ui,
  // die). `savePng` writes the frame just drawn; empty when nothing draws.
  void AfterFrame(const std::function<bool(const std::string&)>& savePng);
  // Steps `runtime` at the fixed headless frame until the script ends.
  int RunHeadless(engine::Runtime& runtime);

  int ExitCode() const { return failed_ ? kFailed : kPassed; }
  const std::string& Error() const { return error_; }
  const std::vector<Step>& Steps() const { return steps_; }

  // Every pressable object on screen: name, rectangle (screen pixels, origin
  // top left), whether it takes a press now, and its text.
  static nlohmann::ordered_json ListUi(engine::World& world, glm::vec2 screen);
  // The centre of an object's rectangle, in the engine's pointer pixels.
  static glm::vec2 CentreOf(const engine::GameObject& object);
  // The active object named `name` that takes the pointer, or null.
  static engine::GameObject* FindPressable(engine::World& world, const std::string& name);

 private:
  // One frame of a step; Skip hands the frame to the next action untouched.
  enum class Result { Stay, Next, Skip };
  using Action = std::function<Result(engine::InputFrame&)>;

  bool StartStep(const Step& step);
  void QueuePointerPath(glm::vec2 from, glm::vec2 to, int moves);
  void QueuePlace(const Step& step);
  bool Fail(const Step& step, const std::string& message);

  std::string file_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::deque<Action> actions_;
  bool ready_ = false;  // the game scene is up
  bool held_ = false;   // a carried cube: the pointer stays down between steps
  glm::vec2 heldAt_{0.0f};
  double readySince_ = -1.0;
  bool ended_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace game
