/*
 * Drives a Runtime through HeadlessHarness and checks what game code sees of time, pointer and
 * keys, and how the data folder is handled. Tests hand input to the harness, step frames and then
 * compare what InputProbe recorded. Input given before a Step shows up in that step's frame, so
 * the order of these calls decides the expected lists.
 */
#include "engine/app/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::HeadlessHarness;
using engine::Input;
using engine::Key;
using engine::Time;

namespace {

// What the game code sees of the input, frame by frame, plus the collider
// events of the object it sits on.
struct InputProbe : engine::Behaviour {
  // One entry for each Update, empty when no input was seen, so the length also tells how many
  // frames ran.
  std::vector<std::string> frames;
  std::vector<std::string> mouse;
  void Update() override {
    std::string f;
    if (Input::GetPointerDown()) f += "down ";
    if (Input::GetPointer()) f += "held ";
    if (Input::GetPointerUp()) f += "up ";
    // Keys are tested in a fixed order, so two keys in one frame read "space escape " whichever
    // was pressed first.
    if (Input::GetKeyDown(Key::Space)) f += "space ";
    if (Input::GetKeyDown(Key::Escape)) f += "escape ";
    frames.push_back(f);
  }
  void OnMouseDown() override { mouse.push_back("down"); }
  void OnMouseDrag() override { mouse.push_back("drag"); }
  void OnMouseUp() override { mouse.push_back("up"); }
};

}  // namespace

struct HeadlessHarnessTest : ::testing::Test {
  HeadlessHarnessTest() { engine::Log::SetQuiet(true); }
  HeadlessHarness h;
  engine::World& World() { return h.GetRuntime().GetWorld(); }

  // A camera looking down +z at a unit box in the middle of the screen.
  InputProbe& BoxUnderTheCentre() {
    GameObject& cam = World().CreateObject("camera");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 0, -10});
    GameObject& box = World().CreateObject("box");
    box.AddComponent<engine::BoxCollider>();
    return box.AddComponent<InputProbe>();
  }
};

TEST_F(HeadlessHarnessTest, StepsWholeFramesOfAFixedLength) {
  h.Step(3);
  EXPECT_EQ(Time::FrameCount(), 3);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), HeadlessHarness::kFrameSeconds);
  EXPECT_NEAR(Time::UnscaledNow(), 3 * HeadlessHarness::kFrameSeconds, 1e-6);

  // The scale shortens DeltaTime to a quarter and leaves the unscaled step at its full length.
  Time::SetTimeScale(0.25f);
  h.Step();
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f * HeadlessHarness::kFrameSeconds);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), HeadlessHarness::kFrameSeconds);
  Time::SetTimeScale(1.0f);

  // At 60 frames a second, 0.5 s is 30 frames, and 0.01 s is 0.6 of a frame and so becomes 1. One
  // sixtieth must give 1, not 2, although a float quotient can land just above a whole number.
  // Zero runs no frame.
  struct Case {
    float seconds;
    int frames;
  };
  // Unscaled time, rounded up to whole frames.
  for (const Case& c : {Case{0.5f, 30}, Case{0.01f, 1}, Case{1.0f / 60.0f, 1}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.seconds);
    int64_t before = Time::FrameCount();
    h.StepSeconds(c.seconds);
    EXPECT_EQ(Time::FrameCount() - before, c.frames);
  }

  int calls = 0;
  // The condition turns true on its fifth call, well within the one second allowed. The next one
  // never does, so its time runs out and the result is false.
  EXPECT_TRUE(h.StepUntil([&] { return ++calls == 5; }, 1.0f));
  EXPECT_FALSE(h.StepUntil([] { return false; }, 0.1f));
}

TEST_F(HeadlessHarnessTest, PointerPressDragAndReleaseReachGameCode) {
  InputProbe& probe = BoxUnderTheCentre();
  h.Step();
  // Drops the entry of the frame before the press, so the list starts with the press itself.
  probe.frames.clear();
  const glm::vec2 centre{270, 480};
  h.PointerDown(centre);
  h.Step();
  h.PointerMove({20, 30});  // off the box: the press keeps its object
  h.Step();
  h.Step();
  h.PointerUp({10, 10});
  h.Step();
  h.Step();
  // Five steps give five entries. The press frame is both down and held, while the release frame
  // is up without held. The collider gets a drag in the two frames between them, and its up
  // arrives although the pointer has left the box.
  EXPECT_EQ(probe.frames, (std::vector<std::string>{"down held ", "held ", "held ", "up ", ""}));
  EXPECT_EQ(probe.mouse, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 10)) << "the position stays after the release";
}

TEST_F(HeadlessHarnessTest, KeyPressesLastOneFrame) {
  InputProbe& probe = World().CreateObject("probe").AddComponent<InputProbe>();
  h.Step();
  h.PressKey(Key::Space);
  h.PressKey(Key::Escape);
  h.Step();
  h.Step();
  // The same key counts as new after an idle frame, with no release call in between.
  h.PressKey(Key::Escape);
  h.Step();
  EXPECT_EQ(probe.frames, (std::vector<std::string>{"", "space escape ", "", "escape "}));
}

TEST_F(HeadlessHarnessTest, TapClicksAButton) {
  GameObject& canvas = World().CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {1080, 1920};
  canvas.AddComponent<engine::RectTransform>();
  GameObject& buttonObject = World().CreateObject("button", &canvas.GetTransform());
  buttonObject.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {300, 120});
  buttonObject.AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.Subscribe([&] { ++clicks; });
  h.Step();
  // The count is read without another Step, so Tap itself has to run the frames that press and
  // release.
  h.Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  // A point near the corner lies outside the centred button, so the count stays at 1.
  h.Tap({5, 5});
  EXPECT_EQ(clicks, 1);
}

TEST(HeadlessHarness, OwnsATemporaryDataFolderUnlessGivenOne) {
  engine::Log::SetQuiet(true);
  // Declared outside the block so that the path can still be checked once the harness is gone.
  std::string made;
  {
    HeadlessHarness h;
    made = h.DataDir();
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(h.GetRuntime().DataDir(), made);
  }
  EXPECT_FALSE(std::filesystem::exists(made));

  // The test makes this folder and removes it at the end, because the harness must only delete a
  // folder it created itself.
  const std::string given = (std::filesystem::temp_directory_path() / "cubeflood-harness-given").string();
  std::filesystem::create_directories(given);
  {
    HeadlessHarness::Options options;
    options.dataDir = given;
    options.preferences = {{"level", 4}, {"coins", 10}};
    HeadlessHarness h(options);
    EXPECT_EQ(h.GetRuntime().Prefs().GetInt("level"), 4);
    EXPECT_TRUE(h.Prefs().Writes().empty()) << "the starting values are not writes of the run";
  }
  EXPECT_TRUE(std::filesystem::is_directory(given)) << "a folder the caller gave is left alone";
  std::filesystem::remove_all(given);
}
