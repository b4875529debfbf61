#include "engine/services/AndroidHaptics.h"

#include <limits>
#include <vector>

#include "engine/core/Log.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace engine {
namespace {

constexpr const char* kServiceName = "vibrator";

}  // namespace

AndroidHaptics::AndroidHaptics(JavaVM* vm, jobject activity) : vm_(vm) {
  JNIEnv* env = Ready("start");
  if (!env) return;
  if (!activity) {
    GoQuiet("no activity");
    return;
  }
  jclass activityClass = env->GetObjectClass(activity);
  jmethodID getService = env->GetMethodID(activityClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  env->DeleteLocalRef(activityClass);
  if (Failed(env, "getSystemService lookup")) return;
  jstring name = env->NewStringUTF(kServiceName);
  if (Failed(env, "service name")) return;
  jobject service = env->CallObjectMethod(activity, getService, name);
  env->DeleteLocalRef(name);
  if (Failed(env, "getSystemService")) return;
  if (!service) {
    GoQuiet("the device has no vibrator service");
    return;
  }
  jclass vibratorClass = env->GetObjectClass(service);
  vibrateMillis_ = env->GetMethodID(vibratorClass, "vibrate", "(J)V");
  if (!Failed(env, "vibrate(long) lookup")) vibratePattern_ = env->GetMethodID(vibratorClass, "vibrate", "([JI)V");
  if (!quiet_ && !Failed(env, "vibrate(long[], int) lookup"))
    cancel_ = env->GetMethodID(vibratorClass, "cancel", "()V");
  if (!quiet_ && !Failed(env, "cancel lookup")) hasVibrator_ = env->GetMethodID(vibratorClass, "hasVibrator", "()Z");
  if (!quiet_) Failed(env, "hasVibrator lookup");
  env->DeleteLocalRef(vibratorClass);
  if (!quiet_) vibrator_ = env->NewGlobalRef(service);
  env->DeleteLocalRef(service);
}

AndroidHaptics::~AndroidHaptics() {
  if (!vibrator_) return;
  // A JNIEnv belongs to one thread, so it is asked for here and not kept from the constructor.
  JNIEnv* env = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env) env->DeleteGlobalRef(vibrator_);
}

#ifdef __ANDROID__
std::unique_ptr<AndroidHaptics> AndroidHaptics::FromSdlActivity() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  JavaVM* vm = nullptr;
  if (!env || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  auto haptics = std::make_unique<AndroidHaptics>(vm, activity);
  // SDL hands out a local reference that the caller must release, and only after the constructor
  // has used it. A null activity still yields an object, but a quiet one.
  if (activity) env->DeleteLocalRef(activity);
  return haptics;
}
#endif

void AndroidHaptics::Vibrate(int64_t milliseconds) {
  JNIEnv* env = Ready("vibrate(long)");
  if (!env) return;
  env->CallVoidMethod(vibrator_, vibrateMillis_, static_cast<jlong>(milliseconds));
  Failed(env, "vibrate(long)");
}

void AndroidHaptics::Vibrate(std::span<const int64_t> pattern, int repeat) {
  JNIEnv* env = Ready("vibrate(long[], int)");
  if (!env) return;
  // Java array lengths are 32-bit signed, so a longer pattern would change its length in the cast
  // below.
  if (pattern.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
    GoQuiet("a pattern too long for Java");
    return;
  }
  const auto size = static_cast<jsize>(pattern.size());
  jlongArray array = env->NewLongArray(size);
  if (Failed(env, "pattern array")) return;
  std::vector<jlong> values(pattern.begin(), pattern.end());
  env->SetLongArrayRegion(array, 0, size, values.data());
  if (!Failed(env, "pattern copy")) {
    env->CallVoidMethod(vibrator_, vibratePattern_, array, static_cast<jint>(repeat));
    Failed(env, "vibrate(long[], int)");
  }
  // Reached whether or not the copy or the call failed, so the array is released either way.
  env->DeleteLocalRef(array);
}

void AndroidHaptics::Cancel() {
  JNIEnv* env = Ready("cancel");
  if (!env) return;
  env->CallVoidMethod(vibrator_, cancel_);
  Failed(env, "cancel");
}

bool AndroidHaptics::HasVibrator() {
  JNIEnv* env = Ready("hasVibrator");
  if (!env) return false;
  jboolean has = env->CallBooleanMethod(vibrator_, hasVibrator_);
  // The returned value means nothing if the call threw, so the exception is checked before it is
  // read.
  if (Failed(env, "hasVibrator")) return false;
  return has == JNI_TRUE;
}

JNIEnv* AndroidHaptics::Ready(const char* what) {
  if (quiet_) return nullptr;
  JNIEnv* env = nullptr;
  if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
    GoQuiet(std::string(what) + " from a thread the Java VM does not know");
    return nullptr;
  }
  // Calling into Java with an exception pending is undefined: clear it first.
  if (Failed(env, (std::string(what) + " (an exception was already pending)").c_str())) return nullptr;
  return env;
}

bool AndroidHaptics::Failed(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  GoQuiet(std::string(what) + " threw");
  return true;
}

void AndroidHaptics::GoQuiet(const std::string& reason) {
  // Keeps the log to the first reason, even if more failures follow.
  if (quiet_) return;
  quiet_ = true;
  Log::Warning("haptics: " + reason + "; vibration is off for this run");
}

}  // namespace engine
