#pragma once
// Vibration through Android's vibrator service over JNI: the activity's
// getSystemService("vibrator"), then the vibrator's vibrate(long),
// vibrate(long[], int), cancel() and hasVibrator(). A call the Java side
// refuses (no service, a missing method, a refused permission, an exception
// already pending) is cleared and logged once, and the service goes quiet for
// the rest of the run instead of taking the game down.
#include <jni.h>

#include <string>

#include "engine/services/Haptics.h"

namespace engine {

class AndroidHaptics : public Haptics {
 public:
  // `activity` is any object with getSystemService(String); it is only used
  // here. The vibrator is kept by a global reference.
  AndroidHaptics(JavaVM* vm, jobject activity);
  ~AndroidHaptics() override;
  AndroidHaptics(const AndroidHaptics&) = delete;
  AndroidHaptics& operator=(const AndroidHaptics&) = delete;

#ifdef __ANDROID__
  // On the device: SDL's activity on the calling (main) thread.
  static std::unique_ptr<AndroidHaptics> FromSdlActivity();
#endif

  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int repeat) override;
  void Cancel() override;
  bool HasVibrator() override;
  bool IsAndroid() const override { return true; }

  // True once a failed call has silenced the service.
  bool Quiet() const { return quiet_; }

 private:
  // The calling thread's environment, or null (and quiet) if it cannot call.
  JNIEnv* Ready(const char* what);
  // Clears a pending exception after a call; true (and quiet) if there was one.
  bool Failed(JNIEnv* env, const char* what);
  void GoQuiet(const std::string& reason);

  JavaVM* vm_ = nullptr;
  jobject vibrator_ = nullptr;  // global reference
  jmethodID vibrateMillis_ = nullptr;
  jmethodID vibratePattern_ = nullptr;
  jmethodID cancel_ = nullptr;
  jmethodID hasVibrator_ = nullptr;
  bool quiet_ = false;
};

}  // namespace engine
