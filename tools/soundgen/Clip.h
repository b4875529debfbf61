#pragma once
// A mono sound being built: float samples at the generator's fixed rate, owned
// by the clip. Voices render into clips and effects mix them into one another.
#include <cstddef>
#include <span>
#include <vector>

namespace soundgen {

class Clip {
 public:
  static constexpr int kSampleRate = 44100;

  explicit Clip(double seconds);

  std::size_t Size() const { return samples_.size(); }
  double Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
  static double TimeOf(std::size_t index) { return static_cast<double>(index) / kSampleRate; }
  static std::size_t IndexOf(double seconds);

  float& operator[](std::size_t index) { return samples_[index]; }
  float operator[](std::size_t index) const { return samples_[index]; }
  std::span<float> Samples() { return samples_; }
  std::span<const float> Samples() const { return samples_; }

  // Adds `other` scaled by `gain` starting at `atSeconds`; what overhangs the end is dropped.
  void Mix(const Clip& other, double atSeconds, float gain = 1.0f);
  // Keeps `count` samples from `first` on, as the whole clip.
  void Crop(std::size_t first, std::size_t count);

  // Sub-audio drift left by pitch drops and asymmetric envelopes.
  void BlockDc();
  void SubtractMean();
  // Removes what mean is left under a Hann-shaped bump, so faded ends stay at zero.
  void CentreFaded();
  // Raised-cosine ramps, so the first and last samples are exactly zero.
  void FadeIn(double seconds);
  void FadeOut(double seconds);
  // Scales so the largest magnitude is `peak`; a silent clip stays silent.
  void Normalise(float peak);
  float Peak() const;

 private:
  std::vector<float> samples_;
};

}  // namespace soundgen
