// The Android vibration bridge against a real Java VM, started here through
// the invocation API, with a test activity and vibrator written in Java that
// journal every call they receive.
#include "engine/services/AndroidHaptics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/MemoryPreferences.h"
#include "game/audio/Vibration.h"

namespace {

// One VM per process: the invocation API cannot start a second one.
JavaVM* Vm() {
  // The lambda runs at the first call only, and later calls return the same pointer. If the start
  // failed that pointer stays null, so SetUp checks it for each test.
  static JavaVM* vm = [] {
    // The options hold a bare pointer into this string, so it must live until JNI_CreateJavaVM has
    // returned.
    std::string classPath = std::string("-Djava.class.path=") + CUBEFLOOD_TEST_CLASSPATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals alone
        {const_cast<char*>("-Xmx32m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped, so a setting
    // listed above cannot be lost unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    JNIEnv* env = nullptr;
    // JNI_CreateJavaVM also attaches the calling thread, which is why SetUp can get its
    // environment with GetEnv alone. The cast gives both returns the same type, as the lambda's
    // return type is deduced.
    if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return made;
  }();
  return vm;
}

struct AndroidHapticsTest : ::testing::Test {
  JNIEnv* env = nullptr;
  jobject activity = nullptr;

  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
    ASSERT_NE(Vm(), nullptr) << "the Java VM did not start";
    ASSERT_EQ(Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8), JNI_OK);
    // Undoes the mode an earlier test may have left: an ordinary service, no refusal, and a
    // vibrator present.
    Reset("normal", false, true);
    jclass c = env->FindClass("TestActivity");
    ASSERT_NE(c, nullptr) << "test classes not on " << CUBEFLOOD_TEST_CLASSPATH;
    // This local reference stays valid until TearDown because the test runs on the same attached
    // thread and never returns to Java in between.
    activity = env->NewObject(c, env->GetMethodID(c, "<init>", "()V"));
    env->DeleteLocalRef(c);
  }
  void TearDown() override {
    if (activity) env->DeleteLocalRef(activity);
    // The thread stays attached between tests, so a pending exception would carry over and disturb
    // the JNI calls of the next one.
    EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
  }

  void Reset(const char* mode, bool refuse, bool present) {
    jclass c = env->FindClass("TestVibrator");
    jmethodID m = env->GetStaticMethodID(c, "reset", "(Ljava/lang/String;ZZ)V");
    jstring s = env->NewStringUTF(mode);
    env->CallStaticVoidMethod(c, m, s, static_cast<jboolean>(refuse), static_cast<jboolean>(present));
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(c);
  }
  // The calls the Java side received since the last look, one a line.
  std::string Journal() {
    jclass c = env->FindClass("TestVibrator");
    auto s =
        static_cast<jstring>(env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "take", "()Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(c);
    return out;
  }
  int HapticsLogLines() {
    int n = 0;
    for (const std::string& line : engine::Log::History())
      if (line.find("haptics:") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(AndroidHapticsTest, EachCallReachesTheVibratorWithItsSignatureAndArgumentsUnchanged) {
  engine::AndroidHaptics haptics(Vm(), activity);
  // The lookup happens in the constructor, before the first vibration. Reading it here also
  // empties the journal, so each case below sees only its own call.
  EXPECT_EQ(Journal(), "getSystemService vibrator\n");
  const std::vector<int64_t> pattern{0, 100, 50, 200};
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string received;
  };
  // The journal names the Java overload as well as the values, so a call through the wrong
  // signature fails even when the numbers match. The second case passes 2^40 = 1099511627776,
  // whose low 32 bits are all zero, so a cut to 32 bits would arrive as 0.
  const Case cases[] = {
      {"40 ms", [&] { haptics.Vibrate(40); }, "vibrate(long) 40\n"},
      {"past 32 bits", [&] { haptics.Vibrate(int64_t{1} << 40); }, "vibrate(long) 1099511627776\n"},
      {"pattern once", [&] { haptics.Vibrate(pattern, -1); }, "vibrate(long[],int) [0, 100, 50, 200] -1\n"},
      {"pattern looping", [&] { haptics.Vibrate(pattern, 1); }, "vibrate(long[],int) [0, 100, 50, 200] 1\n"},
      {"empty pattern", [&] { haptics.Vibrate(std::span<const int64_t>{}, -1); }, "vibrate(long[],int) [] -1\n"},
      {"cancel", [&] { haptics.Cancel(); }, "cancel()\n"},
      {"has vibrator", [&] { EXPECT_TRUE(haptics.HasVibrator()); }, "hasVibrator()\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    EXPECT_EQ(Journal(), c.received);
  }
  EXPECT_TRUE(haptics.IsAndroid());
  EXPECT_FALSE(haptics.Quiet());
  EXPECT_EQ(HapticsLogLines(), 0);
}

TEST_F(AndroidHapticsTest, HasVibratorAsksTheDevice) {
  Reset("normal", false, false);
  engine::AndroidHaptics haptics(Vm(), activity);
  EXPECT_FALSE(haptics.HasVibrator());
}

// The game's gated calls, through a runtime whose haptics service is the bridge.
TEST_F(AndroidHapticsTest, GatedCallsReachTheVibratorOnlyWhileTheSwitchIsOne) {
  struct Case {
    int vibration;
    bool gatedPass;
  };
  // The value 2 shows that the switch must equal one; being nonzero is not enough.
  for (auto [vibration, gatedPass] : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE("vibration " + std::to_string(vibration));
    engine::RuntimeServices services;
    services.preferences = std::make_unique<engine::MemoryPreferences>();
    services.preferences->SetInt("vibration", vibration);
    services.analytics = std::make_unique<engine::MemoryAnalytics>();
    services.audio = std::make_unique<engine::HeadlessAudioDevice>();
    services.haptics = std::make_unique<engine::AndroidHaptics>(Vm(), activity);
    engine::Runtime runtime(std::move(services));
    // Drops the service lookup made while the bridge was built, so the next look holds only the
    // vibration calls.
    Journal();
    game::Vibration::Vibrate(40);
    game::Vibration::Vibrate({0, 30, 60, 30}, -1);
    std::string gated = gatedPass ? "vibrate(long) 40\nvibrate(long[],int) [0, 30, 60, 30] -1\n" : "";
    EXPECT_EQ(Journal(), gated);
    game::Vibration::Vibrate();
    game::Vibration::Cancel();
    EXPECT_EQ(Journal(), "vibrate(long) " + std::to_string(engine::Haptics::kDefaultMilliseconds) + "\ncancel()\n")
        << "the plain buzz and cancel do not read the switch";
    EXPECT_TRUE(game::Vibration::isAndroid());
  }
}

// Each case breaks the bridge in a different way and then expects the same end: the exception
// cleared, one line in the log, and no more calls to Java. The first two cases have no usable
// service, the third fails inside the vibrate call, and the fourth meets an exception it did not
// cause.
TEST_F(AndroidHapticsTest, AFailingCallIsClearedLoggedOnceAndTheServiceGoesQuiet) {
  struct Case {
    const char* name;
    const char* mode;
    bool refuse;
    bool pendingBeforeFirstCall;
    std::string journalAtStart;
    std::string journalOfFirstCall;
  };
  const Case cases[] = {
      {"no vibrator service", "no-service", false, false, "getSystemService vibrator\n", ""},
      {"a service without the vibrator's methods", "wrong-service", false, false, "getSystemService vibrator\n", ""},
      {"the permission refused", "normal", true, false, "getSystemService vibrator\n", ""},
      {"an exception already pending", "normal", false, true, "getSystemService vibrator\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearHistory();
    Reset(c.mode, c.refuse, true);
    engine::AndroidHaptics haptics(Vm(), activity);
    EXPECT_EQ(Journal(), c.journalAtStart);
    EXPECT_FALSE(env->ExceptionCheck());
    // Thrown only after the constructor has finished, so the lookup succeeds and the first
    // vibration is what meets the exception. Deleting a local reference is one of the few JNI
    // calls allowed while an exception is pending.
    if (c.pendingBeforeFirstCall) {
      jclass error = env->FindClass("java/lang/IllegalStateException");
      env->ThrowNew(error, "left by someone else");
      env->DeleteLocalRef(error);
    }
    haptics.Vibrate(40);
    EXPECT_EQ(Journal(), c.journalOfFirstCall);
    EXPECT_FALSE(env->ExceptionCheck()) << "the failure was not cleared";
    EXPECT_TRUE(haptics.Quiet());
    haptics.Vibrate(40);
    haptics.Vibrate(std::vector<int64_t>{0, 10}, -1);
    haptics.Cancel();
    // The vibrator was reset as present, so the false comes from the quiet service and not from
    // the device.
    EXPECT_FALSE(haptics.HasVibrator());
    EXPECT_EQ(Journal(), "") << "a quiet service calls nothing";
    // One line covers the failure and all five calls made on the service, so a failing device does
    // not fill the log.
    EXPECT_EQ(HapticsLogLines(), 1);
  }
}

}  // namespace
