#include "engine/services/FileAnalytics.h"

#include "engine/core/Log.h"

namespace engine {

FileAnalytics::FileAnalytics(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  std::string why;
  if (!file_.Open(path_, kMaxFileBytes, &why))
    Log::Error("Analytics: cannot open " + path_ + ": " + why + "; events are kept in memory for this run");
}

FileAnalytics::~FileAnalytics() = default;

void FileAnalytics::Record(const AnalyticsEvent& event) {
  events_.push_back(event);
  if (!file_.IsOpen()) return;
  std::string why;
  if (!file_.Append(event.ToJsonLine() + "\n", &why))
    StopWriting("Analytics: cannot write to " + path_ + ": " + why +
                "; further events are kept in memory for this run");
}

void FileAnalytics::StopWriting(const std::string& message) {
  Log::Error(message);
  // Once the file is closed Record() returns before the append, so a write failure is logged once
  // and not per event.
  file_.Close();
}

}  // namespace engine
