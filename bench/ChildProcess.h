#pragma once
// One run of another program for the start-up and memory probes: started on a
// pseudo-terminal (so its stdio is line-buffered and each line arrives as it is
// written), timed from just before the fork to the first line holding a marker,
// and reaped with its peak resident memory. Header-only; owns nothing after Run.
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  bool started = false;
  bool markerSeen = false;
  double markerMs = 0.0;  // from just before the fork to the marker line's arrival
  double exitMs = 0.0;
  long peakRssKb = 0;  // the kernel's high-water mark of the child's resident set
  double cpuMs = 0.0;  // user plus system time of the child and every thread it ran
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
        }
      }
    }
    close(master);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakRssKb = usage.ru_maxrss;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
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

}  // namespace bench
