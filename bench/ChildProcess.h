#pragma once
// One run of another program for the start-up and memory probes: started on a
// pseudo-terminal (so its stdio is line-buffered and each line arrives as it is
// written), timed from just before the fork to the first line holding a marker,
// and reaped with its peak resident memory. Header-only; owns nothing after Run.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  bool started = false;
  bool markerSeen = false;
  double markerMs = 0.0;  // from just before the fork to the marker line's arrival
  double exitMs = 0.0;
  long peakRssKb = 0;          // the kernel's high-water mark of the child's resident set
  long peakRssAtMarkerKb = 0;  // the same mark when the marker line arrived (the child held still to read it)
  double cpuMs = 0.0;          // user plus system time of the child and every thread it ran
  int exitCode = -1;
  std::string output;
};

class ChildProcess {
 public:
  // Runs argv[0] with the rest as arguments (execv: argv[0] is a path).
  static ChildRun Run(const std::vector<std::string>& argv, const std::string& marker) {
    ChildRun run;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) {
      execv(args[0], args.data());
      _exit(127);
    }
    run.started = true;
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EIO once the child has closed its side
      const auto now = std::chrono::steady_clock::now();
      pending.append(buffer, static_cast<size_t>(n));
      run.output.append(buffer, static_cast<size_t>(n));
      for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
        if (!run.markerSeen && pending.substr(0, eol).find(marker) != std::string::npos) {
          run.markerSeen = true;
          run.markerMs = std::chrono::duration<double, std::milli>(now - start).count();
          kill(pid, SIGSTOP);
          run.peakRssAtMarkerKb = StatusKb(pid, "VmHWM:");
          kill(pid, SIGCONT);
        }
      }
    }
    close(master);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    run.exitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakRssKb = usage.ru_maxrss;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
  }

  // One "Name:  N kB" field of /proc/PID/status; 0 if it cannot be read.
  static long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    }
    return 0;
  }

  // The folder of the running program, to find its sibling programs in.
  static std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string self(path, static_cast<size_t>(n));
    return self.substr(0, self.find_last_of('/'));
  }
};

// A child left running on a pseudo-terminal, for probes that sample it while
// it runs: its lines as they come, its CPU time so far from /proc (every
// thread's, the driver's included).
class RunningChild {
 public:
  RunningChild() = default;
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;
  ~RunningChild() { Stop(); }

  bool Start(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      execv(args[0], args.data());
      _exit(127);
    }
    return true;
  }

  // The next whole line, waiting at most `timeoutMs`; false on a timeout or once the child has gone.
  bool NextLine(std::string& line, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (const size_t eol = pending_.find('\n'); eol != std::string::npos) {
        line = pending_.substr(0, eol);
        pending_.erase(0, eol + 1);
        output_ += line + "\n";
        return true;
      }
      if (master_ < 0) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(master_);
        master_ = -1;
        continue;
      }
      pending_.append(buffer, static_cast<size_t>(n));
    }
  }

  // User plus system time of the whole process so far; negative once it is gone.
  double CpuMs() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // From the state (the third field) on: utime and stime are the 14th and 15th.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoll(field);
      if (i == 15) stime = std::stoll(field);
    }
    return 1000.0 * double(utime + stime) / double(sysconf(_SC_CLK_TCK));
  }

  pid_t Pid() const { return pid_; }
  const std::string& Output() const { return output_; }

  // Asks the child to close (SIGTERM, which SDL turns into a quit), then
  // kills it if it has not gone within `graceMs`; its exit code.
  int Stop(int graceMs = 3000) {
    if (pid_ <= 0) return exitCode_;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    int status = 0;
    for (;;) {
      std::string line;
      while (NextLine(line, 10)) {}
      if (master_ < 0) usleep(10'000);
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() >= until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
    }
    if (master_ >= 0) close(master_);
    master_ = -1;
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  std::string pending_, output_;
};

}  // namespace bench
