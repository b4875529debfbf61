#pragma once
// One second-order filter section (the audio-EQ cookbook shapes) and its state.
// Coefficients may be reset every sample for sweeps; the state carries over.
namespace soundgen {

class Biquad {
 public:
  enum class Shape { Lowpass, Highpass, Bandpass };

  Biquad(Shape shape, double hz, double q) { Set(shape, hz, q); }

  void Set(Shape shape, double hz, double q);
  float Process(float in);

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace soundgen
