// Start-up of the game, as a player starts it: the rope-duel executable run headless (unpaced),
// timed on the wall clock from the start of its process to its "Scene loaded: Gameplay" line.
// "First start" begins with an empty data folder (no preferences, no consent, no identifier yet);
// "later start" with the folder a first start left behind.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kGame = ROPE_DUEL_EXECUTABLE;
constexpr std::string_view kGameplayLoaded = "Scene loaded: Gameplay";

std::filesystem::path DataFolder(const char* name) {
  return std::filesystem::temp_directory_path() / ("rope-duel-startup-" + std::to_string(::getpid()) + "-" + name);
}

// Seconds from starting the game to its gameplay line; the game is then stopped (not timed).
double SecondsToGameplay(const std::filesystem::path& data) {
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string dataArgument = data.string();
  std::vector<char*> argv{const_cast<char*>(kGame), const_cast<char*>("--headless"), const_cast<char*>("--no-pacing"),
                          const_cast<char*>("--data-dir"), const_cast<char*>(dataArgument.c_str()), nullptr};
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, kGame, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (error != 0) throw std::runtime_error("cannot start the game");

  std::string seen;
  double seconds = -1;
  char buffer[4096];
  for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) {
    seen.append(buffer, static_cast<std::size_t>(got));
    if (seconds < 0 && seen.find(kGameplayLoaded) != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      ::kill(pid, SIGTERM);
    }
  }
  ::close(output[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (seconds < 0) throw std::runtime_error("the game ended before the gameplay scene:\n" + seen);
  return seconds;
}

void FirstStart(benchmark::State& state) {
  const auto data = DataFolder("first");
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    state.SetIterationTime(SecondsToGameplay(data));
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->UseManualTime();

void LaterStart(benchmark::State& state) {
  const auto data = DataFolder("later");
  std::filesystem::remove_all(data);
  SecondsToGameplay(data);  // the first start, which leaves the saved data behind
  for (auto _ : state) state.SetIterationTime(SecondsToGameplay(data));
  std::filesystem::remove_all(data);
}
BENCHMARK(LaterStart)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // The headless privacy popup answers at once, as a player who taps straight away would.
  ::setenv("ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS", "0", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
