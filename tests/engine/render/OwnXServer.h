#pragma once
// An X server (Xvfb) of the caller's own, for a real window's swap path with
// no other window, compositor or session sharing it. Display() is empty when
// it did not start (no Xvfb installed). Header-only; the probes use it too.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace render_test {

class OwnXServer {
 public:
  explicit OwnXServer(int width = 640, int height = 480) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number and a newline once it takes clients.
    char buffer[32] = {};
    for (size_t got = 0; pid_ > 0 && got < sizeof buffer - 1;) {
      const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
      if (n <= 0) break;
      got += size_t(n);
      if (std::memchr(buffer, '\n', got)) break;
    }
    close(fds[0]);
    if (buffer[0] >= '0' && buffer[0] <= '9') display_.append(":").append(std::to_string(std::atoi(buffer)));
  }
  ~OwnXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace render_test
