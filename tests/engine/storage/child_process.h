#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine::Testing {

// The unprivileged account file permissions are tried with when the tests run as root, who may
// read and write anything.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a forked child whose file permissions apply as to any user: a root test process's
// child becomes "nobody" first. Returns what the body returned, or none when the child did not end
// normally. The parent's own rights never change.
inline std::optional<std::string> RunWithoutPrivileges(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    std::string result;
    try {
      result = body();
    } catch (...) {
      _exit(5);  // never back into the test runner's own code
    }
    std::size_t written = 0;
    while (written < result.size()) {
      const ssize_t n = write(channel[1], result.data() + written, result.size() - written);
      if (n <= 0) _exit(4);
      written += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

// Runs `body` in a forked child and kills it with SIGKILL once the body has returned, so what it
// returned (the store or connection it opened) is never closed or flushed: the files are left as a
// crash leaves them. False when the child did not get that far.
inline bool RunThenKill(const std::function<std::shared_ptr<void>()>& body) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    const auto keptOpen = body();
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  const bool reached = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace Engine::Testing
