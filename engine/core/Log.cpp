#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <ctime>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // start-up work on other threads may log
  std::FILE* file = nullptr;
  bool quiet = false;
  std::vector<std::string> history;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "";
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string text = std::string(Prefix(level)) + std::string(line);
  // History is bounded so a long-running game does not grow without limit.
  if (s.history.size() >= 10000) s.history.erase(s.history.begin(), s.history.begin() + 5000);
  s.history.push_back(text);
  if (!s.quiet) std::fprintf(stderr, "%s\n", text.c_str());
  if (s.file) {
    std::fprintf(s.file, "%s\n", text.c_str());
    std::fflush(s.file);
  }
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  State().file = std::fopen(path.c_str(), "a");
  return State().file != nullptr;
}

void Log::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
const std::vector<std::string>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }

bool Log::Contains(std::string_view fragment) {
  for (const std::string& line : State().history)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
