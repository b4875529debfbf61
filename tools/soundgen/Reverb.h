#pragma once
// A small Schroeder room (four damped combs into two allpasses) that owns its
// delay lines; it gives the chimes a short tail instead of a dry stop.
#include <array>
#include <cstddef>
#include <vector>

#include "tools/soundgen/Clip.h"

namespace soundgen {

class Reverb {
 public:
  // `feedback` sets the tail length (0.7 is a small room), `damping` how fast highs die.
  Reverb(float feedback, float damping);

  // Blends `wet` of the room into the clip; the tail past the clip's end is cut.
  void Apply(Clip& clip, float wet);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float lowpassed = 0.0f;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t at = 0;
  };

  float Process(float in);

  float feedback_;
  float damping_;
  std::array<Comb, 4> combs_;
  std::array<Allpass, 2> allpasses_;
};

}  // namespace soundgen
