#pragma once
// The real analytics sink: appends each event as one JSON line to a file in
// the data folder (flushed per line; rotated at kMaxFileBytes, keeping one old
// file as "analytics.jsonl.1") and keeps every event in memory too. The sink
// owns the open file. If the file cannot be written it logs one line and goes
// on recording in memory.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/AppendFile.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsEvent.h"

namespace engine {

class FileAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Appends to path (created when missing); an empty path means memory only
  // (whoever had no folder to give has said so).
  explicit FileAnalytics(std::string path);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  void Record(const AnalyticsEvent& event) override;

  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  const std::string& Path() const { return path_; }
  // True while events still reach the file.
  bool IsWriting() const { return file_.IsOpen(); }

 private:
  void StopWriting(const std::string& message);

  std::string path_;
  AppendFile file_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
