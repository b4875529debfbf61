/*
 * Runs the OpenAL device against OpenAL Soft's null driver, so real mixing takes place without
 * sound hardware. Voices end in real time here, so tests sleep or poll Update until the device is
 * idle instead of setting a clock. The log history is shared by the whole process; the fixture
 * clears it before each test, and tests count its audio lines to check how much the device
 * reports. Besides playback, the tests cover voice reuse, the release of clip buffers, and the
 * silent mode a device falls back to when it cannot open or another one is live.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSourceId;

constexpr int kRate = 22050;
// The null driver mixes in real time; a generous bound keeps a loaded machine
// from failing the wait, which normally ends within a few milliseconds.
constexpr auto kFinishDeadline = std::chrono::seconds(5);
// Short beside the deadline, so an idle device is noticed soon without the wait spinning on the
// processor.
constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr double kShortClipSeconds = 0.05;
// Four times the short clip's 50 ms, and still longer than the 125 ms one pass takes at pitch 0.4,
// the slowest used with it.
constexpr auto kWellPastShortClip = std::chrono::milliseconds(200);

// Builds a sawtooth of 64 steps running from -16384 to 15872, which fits in 16 bits.
AudioClipPtr Tone(const std::string& name, int channels, double seconds) {
  // The frame count is cut to a whole number before it is multiplied by the channels, so the
  // samples make up full frames. For 0.05 s in stereo that is 1102 * 2 = 2204; multiplying first
  // would give 2205 and leave half a frame.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 64) * 512 - 16384);
  return AudioClip::FromSamples(name, channels, kRate, std::move(samples));
}

// Finished voices are collected by Update, so the loop has to call it before each count. A false
// return means that the deadline passed with voices still active.
bool UpdateUntilIdle(engine::OpenAlAudioDevice& device) {
  const auto deadline = std::chrono::steady_clock::now() + kFinishDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    device.Update();
    if (device.ActiveVoiceCount() == 0) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

// Shares its name with the class under test, so the tests write engine::OpenAlAudioDevice for the
// device itself.
class OpenAlAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // OpenAL Soft reads its drivers once per process, so every test here asks
    // for the output-less null driver before anything opens a device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::Log::SetQuiet(true);
    // Lines left by an earlier test would otherwise be counted by AudioLines. Quiet mode does not
    // stop lines from reaching the history.
    engine::Log::ClearHistory();
  }

  size_t AudioLines() const {
    size_t count = 0;
    // Adds 1 for a line that contains "audio:" anywhere and 0 for one that does not.
    for (const std::string& line : engine::Log::History()) count += line.find("audio:") != std::string::npos;
    return count;
  }
};

TEST_F(OpenAlAudioDevice, NullDriverOpensAndPlaysEverything) {
  engine::OpenAlAudioDevice device;
  // The last log line usually tells why opening failed. The check for an empty history comes first
  // because back() on an empty container is undefined.
  ASSERT_FALSE(device.IsSilent()) << (engine::Log::History().empty() ? "" : engine::Log::History().back());
  EXPECT_FALSE(device.DeviceName().empty());

  const AudioSourceId effects = device.CreateSource();
  const AudioSourceId loop = device.CreateSource();
  const AudioClipPtr pop = Tone("Sounds/Pop", 1, kShortClipSeconds);
  const AudioClipPtr hum = Tone("Sounds/Hum", 2, kShortClipSeconds);

  device.PlayOneShot(effects, pop, 1.0f);
  device.PlayOneShot(effects, pop, 0.5f);
  device.SetClip(loop, hum);
  device.SetLoop(loop, true);
  device.SetMute(loop, true);
  device.SetPitch(loop, 0.4f);
  device.SetVolume(loop, 0.8f);
  device.SetMasterVolume(0.5f);
  device.Play(loop);
  // Two one-shots and the loop make three voices. They use two clips, pop and hum, hence the two
  // cached buffers below.
  EXPECT_EQ(device.ActiveVoiceCount(), 3u);
  EXPECT_TRUE(device.IsPlaying(loop));
  EXPECT_FALSE(device.IsPlaying(effects));
  EXPECT_EQ(device.CachedClipCount(), 2u) << "one buffer per clip, not per play";

  device.SetPitch(loop, 1.0f);
  device.SetMute(loop, false);
  // Well past the one-shots' length, the looping voice is still going.
  std::this_thread::sleep_for(kWellPastShortClip);
  device.Update();
  EXPECT_TRUE(device.IsPlaying(loop));
  // The loop would never end by itself, so it must be stopped before the wait for an idle device
  // can succeed.
  device.Stop(loop);
  EXPECT_FALSE(device.IsPlaying(loop));
  EXPECT_TRUE(UpdateUntilIdle(device));
  device.DestroySource(effects);
  device.DestroySource(loop);
  EXPECT_EQ(AudioLines(), 1u) << "only the line naming the device";
}

// Eight shots more than the pool holds force voices to be cut and reused. The second round then
// shows that neither cutting nor finishing has lost a voice for good.
TEST_F(OpenAlAudioDevice, FinishedVoicesAreRecycledAfterTheCutOff) {
  engine::OpenAlAudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  const AudioSourceId effects = device.CreateSource();
  const AudioClipPtr click = Tone("Sounds/Click", 1, 0.01);
  for (size_t i = 0; i < engine::AudioDevice::kMaxVoices + 8; ++i) device.PlayOneShot(effects, click);
  // Counted before the test's first Update, which is what collects the finished voices.
  EXPECT_EQ(device.ActiveVoiceCount(), engine::AudioDevice::kMaxVoices);
  EXPECT_TRUE(UpdateUntilIdle(device));

  // The pool is whole again: a fresh round gets every voice.
  for (size_t i = 0; i < engine::AudioDevice::kMaxVoices; ++i) device.PlayOneShot(effects, click);
  EXPECT_EQ(device.ActiveVoiceCount(), engine::AudioDevice::kMaxVoices);
}

TEST_F(OpenAlAudioDevice, BufferOfADroppedClipIsFreedOnceItStopsPlaying) {
  engine::OpenAlAudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  const AudioSourceId effects = device.CreateSource();
  AudioClipPtr click = Tone("Sounds/Click", 1, 0.01);
  device.PlayOneShot(effects, click);
  click.reset();  // the voice keeps it alive until it ends
  device.Update();
  EXPECT_TRUE(UpdateUntilIdle(device));
  // Gives the device one more pass after the last voice has gone, when nothing holds the clip any
  // longer and its buffer can be dropped.
  device.Update();
  EXPECT_EQ(device.CachedClipCount(), 0u);
}

// An empty clip must take no voice on a working device, both as a one-shot and as the continuous
// sound.
TEST_F(OpenAlAudioDevice, EmptyClipPlaysNothing) {
  engine::OpenAlAudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  const AudioSourceId source = device.CreateSource();
  const AudioClipPtr gone = AudioClip::Empty("Sounds/Gone");
  device.PlayOneShot(source, gone);
  device.SetClip(source, gone);
  device.Play(source);
  EXPECT_EQ(device.ActiveVoiceCount(), 0u);
  EXPECT_FALSE(device.IsPlaying(source));
}

// A device name that cannot be opened is not an error for the caller: the object is still built,
// reports itself silent and logs one line with the name in it.
TEST_F(OpenAlAudioDevice, UnopenableDeviceRunsSilentWithOneLine) {
  engine::OpenAlAudioDevice device("No Such Output 42");
  EXPECT_TRUE(device.IsSilent());
  // Asserting the count first guarantees that the history has a last line to refer to.
  ASSERT_EQ(AudioLines(), 1u);
  const std::string& line = engine::Log::History().back();
  EXPECT_NE(line.find("No Such Output 42"), std::string::npos) << line;
  EXPECT_NE(line.find("running silent"), std::string::npos) << line;

  // Every call is accepted and does nothing.
  const AudioSourceId source = device.CreateSource();
  const AudioClipPtr pop = Tone("Sounds/Pop", 1, kShortClipSeconds);
  device.PlayOneShot(source, pop, 1.0f);
  device.SetClip(source, pop);
  device.SetLoop(source, true);
  device.SetPitch(source, 0.4f);
  device.SetMute(source, true);
  device.SetVolume(source, 0.3f);
  device.SetMasterVolume(0.2f);
  device.Play(source);
  device.Update();
  EXPECT_FALSE(device.IsPlaying(source));
  EXPECT_EQ(device.ActiveVoiceCount(), 0u);
  device.Stop(source);
  device.DestroySource(source);
  // Still the one line from opening: calls on a silent device do not add to the log.
  EXPECT_EQ(AudioLines(), 1u);
}

// Only one device at a time may be live. The second one is also destroyed while the first plays,
// so its cleanup must leave the first one's sound untouched.
TEST_F(OpenAlAudioDevice, SecondLiveDeviceRunsSilentAndLeavesTheFirstPlaying) {
  engine::OpenAlAudioDevice first;
  ASSERT_FALSE(first.IsSilent());
  const AudioSourceId source = first.CreateSource();
  // The clip is a temporary, so from here on only the device can keep it alive.
  first.SetClip(source, Tone("Sounds/Hum", 1, kShortClipSeconds));
  first.SetLoop(source, true);
  first.Play(source);
  {
    engine::OpenAlAudioDevice second;
    EXPECT_TRUE(second.IsSilent());
    // Tells this refusal apart from a failure to open the output, which would make the device
    // silent as well.
    EXPECT_TRUE(engine::Log::Contains("already live"));
  }
  EXPECT_TRUE(first.IsPlaying(source));
  engine::OpenAlAudioDevice afterFirst("No Such Output 42");  // still refused while first lives
  EXPECT_TRUE(afterFirst.IsSilent());
}

}  // namespace
