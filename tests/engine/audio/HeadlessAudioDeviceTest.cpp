#include "engine/audio/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSourceId;

// At 1000 samples a second, clip lengths in milliseconds are whole sample counts: 0.5 s gives 500
// samples and 0.25 s gives 250.
constexpr int kRate = 1000;

// A silent clip of the given length, which is all the headless device looks at.
AudioClipPtr ClipOf(const std::string& name, double seconds) {
  return AudioClip::FromSamples(name, 1, kRate, std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 0));
}

// The fixture has the same name as the class under test, so the device must be written
// engine::HeadlessAudioDevice in here; the bare name means the fixture.
class HeadlessAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    source_ = device_.CreateSource();
  }

  engine::HeadlessAudioDevice device_;
  AudioSourceId source_;
  AudioClipPtr pop_ = ClipOf("Sounds/Pop", 0.5);
  AudioClipPtr loop_ = ClipOf("Sounds/Loop", 0.25);
};

// The clock stays at 2.0 across the Update, so neither shot can run out before the count. A scale
// of 0 still makes a record and takes a voice, which is why both numbers are 2.
TEST_F(HeadlessAudioDevice, OneShotsOverlapAndRecordTheirVolumeScale) {
  device_.SetClock(2.0);
  device_.PlayOneShot(source_, pop_, 1.0f);
  device_.PlayOneShot(source_, pop_, 0.0f);
  device_.Update();

  ASSERT_EQ(device_.Plays().size(), 2u);
  for (const engine::PlayRecord& play : device_.Plays()) {
    EXPECT_EQ(play.clipName, "Sounds/Pop");
    EXPECT_TRUE(play.oneShot);
    EXPECT_EQ(play.source, source_);
    EXPECT_DOUBLE_EQ(play.time, 2.0);
  }
  EXPECT_EQ(device_.Plays()[0].volumeScale, 1.0f);
  EXPECT_EQ(device_.Plays()[1].volumeScale, 0.0f);
  EXPECT_EQ(device_.ActiveVoiceCount(), 2u);
  EXPECT_FALSE(device_.IsPlaying(source_)) << "one-shots are not the continuous sound";
}

// The 0.5 s clip lasts 0.5 / pitch seconds: 0.5 at pitch 1, 1.0 at 0.5 and 0.25 at 2. Each case
// looks 0.05 s before and after that moment.
TEST_F(HeadlessAudioDevice, OneShotEndsAfterItsLengthStretchedByPitch) {
  struct Case {
    float pitch;
    double stillPlayingAt;
    double endedAt;
  };
  for (const Case& c : {Case{1.0f, 0.45, 0.55}, Case{0.5f, 0.95, 1.05}, Case{2.0f, 0.2, 0.3}}) {
    SCOPED_TRACE(c.pitch);
    // A new device per case keeps the voices and the clock of one pitch out of the next.
    engine::HeadlessAudioDevice device;
    const AudioSourceId source = device.CreateSource();
    device.SetClock(10.0);  // voices run from when they start, not from clock 0
    device.SetPitch(source, c.pitch);
    device.PlayOneShot(source, pop_);
    device.SetClock(10.0 + c.stillPlayingAt);
    device.Update();
    EXPECT_EQ(device.ActiveVoiceCount(), 1u);
    device.SetClock(10.0 + c.endedAt);
    device.Update();
    EXPECT_EQ(device.ActiveVoiceCount(), 0u);
  }
}

// The settings go in before Play because the play record holds those in force at the start.
// Changes made later are read from Source instead.
TEST_F(HeadlessAudioDevice, LoopPlaysUntilStoppedWithItsPitchAndMute) {
  device_.SetClip(source_, loop_);
  device_.SetLoop(source_, true);
  device_.SetMute(source_, true);
  device_.SetPitch(source_, 0.4f);
  device_.SetClock(1.0);
  device_.Play(source_);

  ASSERT_EQ(device_.Plays().size(), 1u);
  const engine::PlayRecord& play = device_.Plays()[0];
  EXPECT_EQ(play.clipName, "Sounds/Loop");
  EXPECT_FALSE(play.oneShot);
  EXPECT_TRUE(play.loop);
  EXPECT_TRUE(play.muted);
  EXPECT_FLOAT_EQ(play.pitch, 0.4f);

  // One pass of the 0.25 s clip at pitch 0.4 takes 0.625 s, so 99 s after the start only looping
  // can explain a sound that still plays.
  device_.SetClock(100.0);
  device_.Update();
  EXPECT_TRUE(device_.IsPlaying(source_));
  device_.SetPitch(source_, 1.0f);
  device_.SetMute(source_, false);
  EXPECT_FLOAT_EQ(device_.Source(source_)->pitch, 1.0f);
  EXPECT_FALSE(device_.Source(source_)->muted);

  // Stop frees the voice at once; no Update is needed before the count drops.
  device_.Stop(source_);
  EXPECT_FALSE(device_.IsPlaying(source_));
  EXPECT_EQ(device_.ActiveVoiceCount(), 0u);
}

// The clock has not been set when Play runs, so the 0.25 s clip counts from the device's initial
// time and is over by 0.3.
TEST_F(HeadlessAudioDevice, PlayWithoutLoopEndsAfterTheClip) {
  device_.SetClip(source_, loop_);
  device_.Play(source_);
  device_.SetClock(0.3);
  device_.Update();
  EXPECT_FALSE(device_.IsPlaying(source_));
}

// The first start would end at 0.25 and the second ends at 0.45, so a sound alive at 0.4 belongs
// to the second. Both starts stay in the log although they share one voice.
TEST_F(HeadlessAudioDevice, PlayAgainRestartsOnOneVoice) {
  device_.SetClip(source_, loop_);
  device_.Play(source_);
  device_.SetClock(0.2);
  device_.Play(source_);
  device_.SetClock(0.4);  // past the first start's end, not the second's
  device_.Update();
  EXPECT_TRUE(device_.IsPlaying(source_));
  EXPECT_EQ(device_.ActiveVoiceCount(), 1u);
  EXPECT_EQ(device_.Plays().size(), 2u);
}

TEST_F(HeadlessAudioDevice, ChangingTheClipStopsTheContinuousSound) {
  device_.SetClip(source_, loop_);
  // Looping rules out the clip simply running out, so the silence after SetClip can only come from
  // the change of clip.
  device_.SetLoop(source_, true);
  device_.Play(source_);
  device_.SetClip(source_, pop_);
  EXPECT_FALSE(device_.IsPlaying(source_));
}

// Both ways of starting a sound are tried. A refused play leaves no record and takes no voice, so
// Plays lists only sounds that really started.
TEST_F(HeadlessAudioDevice, EmptyOrMissingClipPlaysNothing) {
  const AudioClipPtr empty = AudioClip::Empty("Sounds/Gone");
  device_.PlayOneShot(source_, empty);
  device_.PlayOneShot(source_, nullptr);
  device_.SetClip(source_, empty);
  device_.Play(source_);
  EXPECT_TRUE(device_.Plays().empty());
  EXPECT_FALSE(device_.IsPlaying(source_));
  EXPECT_EQ(device_.ActiveVoiceCount(), 0u);
}

TEST_F(HeadlessAudioDevice, FullPoolCutsTheOldestOneShotAndSparesTheLoop) {
  device_.SetClip(source_, loop_);
  device_.SetLoop(source_, true);
  device_.Play(source_);
  const AudioSourceId effects = device_.CreateSource();
  // With N voices, one held by the loop, N - 1 shots survive out of N + 8, so 9 are cut. This
  // counts on shots not running out during the loop below: the last starts at 0.01 * (N + 7),
  // which has to stay under the clip's 0.5 s.
  const size_t shots = engine::AudioDevice::kMaxVoices + 8;
  for (size_t i = 0; i < shots; ++i) {
    // Staggered starts so the survivors are the newest.
    device_.SetClock(0.01 * static_cast<double>(i));
    device_.Update();
    device_.PlayOneShot(effects, pop_);
  }
  EXPECT_EQ(device_.ActiveVoiceCount(), engine::AudioDevice::kMaxVoices);
  EXPECT_TRUE(device_.IsPlaying(source_));
  // The loop holds one voice, so shots 0 to 8 were cut and the oldest left is
  // shot 9: it ends 0.5 s after its start, before shot 10 does.
  device_.SetClock(0.01 * 9 + 0.5 + 0.005);
  // The clock reads 0.595, halfway between the end of shot 9 at 0.59 and that of shot 10 at 0.60,
  // so exactly one voice goes.
  device_.Update();
  EXPECT_EQ(device_.ActiveVoiceCount(), engine::AudioDevice::kMaxVoices - 1);
}

// Pitch is held at 0 or above but may exceed 1, as 2.5 shows, while volume is clamped to 0 through
// 1. Values that are not finite are ignored.
TEST_F(HeadlessAudioDevice, SettingsAreKeptInRange) {
  struct Case {
    const char* label;
    float value;
    float pitch;
    float volume;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{"normal", 0.4f, 0.4f, 0.4f},
                        {"negative", -1.0f, 0.0f, 0.0f},
                        {"above one", 2.5f, 2.5f, 1.0f},
                        {"not a number keeps the last", nan, 0.7f, 0.7f},
                        {"infinite keeps the last", inf, 0.7f, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both settings return to 0.7 first, so a refused value shows up as 0.7 and not as what the
    // previous case left behind.
    device_.SetPitch(source_, 0.7f);
    device_.SetVolume(source_, 0.7f);
    device_.SetPitch(source_, c.value);
    device_.SetVolume(source_, c.value);
    EXPECT_FLOAT_EQ(device_.Source(source_)->pitch, c.pitch);
    EXPECT_FLOAT_EQ(device_.Source(source_)->volume, c.volume);
  }
  // A one-shot's scale has no earlier value to fall back on, so a NaN becomes 0, just as a
  // negative does.
  device_.PlayOneShot(source_, pop_, -3.0f);
  device_.PlayOneShot(source_, pop_, nan);
  ASSERT_EQ(device_.Plays().size(), 2u);
  EXPECT_EQ(device_.Plays()[0].volumeScale, 0.0f);
  EXPECT_EQ(device_.Plays()[1].volumeScale, 0.0f);
}

// Destroying a source ends its one-shot and its loop at once, leaving the other source alone.
// Later calls with the dead id are harmless no-ops, and Source returns null for it.
TEST_F(HeadlessAudioDevice, DestroyedSourceStopsItsSoundsAndIgnoresCalls) {
  const AudioSourceId other = device_.CreateSource();
  device_.PlayOneShot(other, pop_);
  device_.PlayOneShot(source_, pop_);
  device_.SetClip(source_, loop_);
  device_.SetLoop(source_, true);
  device_.Play(source_);
  device_.DestroySource(source_);

  EXPECT_EQ(device_.ActiveVoiceCount(), 1u) << "the other source's one-shot goes on";
  EXPECT_EQ(device_.Source(source_), nullptr);
  device_.PlayOneShot(source_, pop_);
  device_.Play(source_);
  device_.SetPitch(source_, 0.5f);
  EXPECT_FALSE(device_.IsPlaying(source_));
  // The three records are the two one-shots and the loop from before the destroy; the two plays
  // tried afterwards add none.
  EXPECT_EQ(device_.Plays().size(), 3u);
  EXPECT_NE(device_.CreateSource(), source_) << "ids are not reused";
}

}  // namespace
