#pragma once
// Where the game reports play events; the game owns one sink and passes it by
// reference to the code that reports.
namespace engine {

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void LevelStarted(int level) = 0;
  virtual void LevelFinished(bool completed, float score, int level) = 0;
};

}  // namespace engine
