#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/storage/storage_test_support.h"

extern char** environ;

namespace RopeDuel {
namespace {

using namespace std::chrono_literals;

constexpr int kKilledRuns = 24;
constexpr auto kLongestRun = 2500ms;
// The counters the game moves forward at every start, once per day and per session.
constexpr const char* kCounters[] = {"launchCountDataName", "launchCountLocalDataName", "sessionCountDataName",
                                     "logInDayCountDataName"};

// Starts the game headless over `root`, its output going to `log`, with the privacy popup accepting
// at once and remote values from a file, so a start writes consents and counters.
pid_t StartGame(const std::filesystem::path& root, const std::filesystem::path& log, const char* frames) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  environment.push_back("ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS=0");
  environment.push_back("ROPE_DUEL_REMOTE_CONFIG_SOURCE=" + (root / "remote-values.json").string());
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::string executable = ROPE_DUEL_EXECUTABLE;
  std::string dataDir = root.string();
  std::vector<std::string> arguments = {executable, "--headless", "--frames", frames, "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int failure = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failure == 0 ? pid : -1;
}

// The counters as SQLite reads the files the killed game left; the connection only reads, so the
// next start finds the files exactly as the kill left them.
std::vector<int> ReadCounters(const std::filesystem::path& database) {
  std::vector<int> values(std::size(kCounters), 0);
  if (!std::filesystem::exists(database)) return values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << database << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return values;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &select, nullptr);
  for (std::size_t i = 0; select != nullptr && i < std::size(kCounters); ++i) {
    sqlite3_bind_text(select, 1, kCounters[i], -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) values[i] = sqlite3_column_int(select, 0);
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return values;
}

std::vector<std::string> KeptAside(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// Killing the game at any moment, over and over in one data folder, must never lose a saved value:
// after every kill no counter has gone back, nothing was taken for damaged and kept aside, and a
// last run that ends normally still counts its launch.
TEST(KilledGameTest, NoCounterGoesBackAndNothingIsKeptAsideAcrossKillsAtRandomMoments) {
  Engine::Testing::TempFolder root;
  const auto data = root / "data";
  const auto database = data / "preferences.sqlite";
  std::ofstream(root / "remote-values.json") << R"({"CORE_CONFIG_DIFF": "", "vosk_active": "true"})";
  // A fixed seed: the same moments every run, spread over start-up and the first seconds of play.
  std::mt19937 random(20240307);
  std::uniform_int_distribution<int> delayMs(0, static_cast<int>(kLongestRun.count()));

  std::vector<int> before(std::size(kCounters), 0);
  int runsThatCounted = 0;
  for (int run = 0; run < kKilledRuns; ++run) {
    const auto log = root / ("run-" + std::to_string(run) + ".log");
    const pid_t game = StartGame(root.Path(), log, "100000");
    ASSERT_GT(game, 0) << "cannot start " << ROPE_DUEL_EXECUTABLE;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(game, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ADD_FAILURE() << "run " << run << " ended on its own before the kill:\n" << Engine::Testing::ReadBytes(log);
    }

    const auto after = ReadCounters(database);
    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
      EXPECT_GE(after[i], before[i]) << kCounters[i] << " went back after run " << run;
    }
    if (after[0] > before[0]) ++runsThatCounted;
    EXPECT_EQ(KeptAside(data), std::vector<std::string>{}) << "after run " << run << ":\n"
                                                           << Engine::Testing::ReadBytes(log);
    before = after;
  }

  const auto log = root / "last-run.log";
  const pid_t last = StartGame(root.Path(), log, "30");
  ASSERT_GT(last, 0);
  int status = 0;
  ASSERT_EQ(waitpid(last, &status, 0), last);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Engine::Testing::ReadBytes(log);
  const auto after = ReadCounters(database);
  EXPECT_GT(after[0], before[0]) << "the last launch was not counted";
  EXPECT_EQ(KeptAside(data), std::vector<std::string>{}) << Engine::Testing::ReadBytes(log);
  RecordProperty("KilledRunsThatCountedTheirLaunch", runsThatCounted);
}

}  // namespace
}  // namespace RopeDuel
