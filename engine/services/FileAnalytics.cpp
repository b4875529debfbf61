#include "engine/services/FileAnalytics.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

FileAnalytics::FileAnalytics(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    Log::Error("Analytics: no data folder to write in; events are kept in memory for this run");
    return;
  }
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) {
    Log::Error("Analytics: cannot open " + path_ + ": " + std::strerror(errno) +
               "; events are kept in memory for this run");
  }
}

FileAnalytics::~FileAnalytics() {
  if (file_) std::fclose(file_);
}

void FileAnalytics::Record(const AnalyticsEvent& event) {
  events_.push_back(event);
  if (!file_) return;
  std::string line = event.ToJsonLine() + "\n";
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    StopWriting("Analytics: cannot write to " + path_ + ": " +
                (errno ? std::strerror(errno) : "write failed") +
                "; further events are kept in memory for this run");
  }
}

void FileAnalytics::StopWriting(const std::string& message) {
  Log::Error(message);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
