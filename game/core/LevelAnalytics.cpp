/*
 * Builds the two play events as values; the header's Report functions record them in a sink.
 */
#include "game/core/LevelAnalytics.h"

namespace game {

engine::AnalyticsEvent LevelAnalytics::Started(int level) { return {kStarted, {{"level", level}}}; }

engine::AnalyticsEvent LevelAnalytics::Finished(bool completed, float score, int level) {
  return {kFinished, {{"completed", completed}, {"score", score}, {"level", level}}};
}

}  // namespace game
