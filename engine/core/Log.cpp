/*
 * Turns each message into one escaped, prefixed line and sends it to a bounded in-memory history,
 * to stderr and, while one is open, to a file. The level functions go through Write, which takes
 * the mutex and hands over to WriteLocked. WriteLocked reports a file failure by calling itself,
 * so it must not take the mutex again.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/AppendFile.h"
#include "engine/core/PrintableText.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // start-up work on other threads may log
  AppendFile file;
  bool quiet = false;
  bool verbose = false;
  std::vector<std::string> history;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "";
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
  }
  // Reached only by a value outside the enum.
  return "";
}

// Caller holds the mutex.
void WriteLocked(LogState& s, Log::Level level, std::string_view line) {
  std::string text = std::string(Prefix(level)) + PrintableText::Of(line);
  // History is bounded so a long-running game does not grow without limit.
  if (s.history.size() >= 10000) s.history.erase(s.history.begin(), s.history.begin() + 5000);
  // When 10000 lines are held, the trim drops the oldest 5000 and this push makes 5001.
  s.history.push_back(text);
  if (!s.quiet && (s.verbose || level != Log::Level::Info)) std::fprintf(stderr, "%s\n", text.c_str());
  if (!s.file.IsOpen()) return;
  std::string why;
  if (!s.file.Append(text + "\n", &why)) {
    std::string path = s.file.Path();
    // Closed before the warning is logged, so the nested call stops at the IsOpen test and cannot
    // fail on the same file again.
    s.file.Close();
    WriteLocked(s, Log::Level::Warning, "log: cannot write " + path + ": " + why + "; logging to stderr only");
  }
}

}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  WriteLocked(s, level, line);
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string why;
  if (s.file.Open(path, kMaxFileBytes, &why)) return true;
  // The failed Open left no file open, so this warning goes no further than the history and
  // stderr.
  WriteLocked(s, Level::Warning, "log: cannot write " + path + ": " + why + "; logging to stderr only");
  return false;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Closing twice is harmless, as AppendFile::Close tests for an open file first.
  s.file.Close();
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
const std::vector<std::string>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }

bool Log::Contains(std::string_view fragment) {
  for (const std::string& line : State().history)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::SetVerbose(bool verbose) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.verbose = verbose;
}

}  // namespace engine
