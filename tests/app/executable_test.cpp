// The rope-duel executable run as a user runs it: exit status, log file, signals, a window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>

#include "tests/app/child_process.h"
#include "tests/engine/core/log_line.h"

namespace RopeDuel::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Changes = ChildProcess::Changes;

constexpr const char* kGame = ROPE_DUEL_EXECUTABLE;
// Tests that signal the game wait for this text in its log file, so it has to match what the game
// writes there.
constexpr const char* kGameplayLoaded = "Scene loaded: Gameplay";

// A fresh folder per test, removed afterwards.
class ExecutableTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the six X's in place, which is why the pattern is a writable string and is
  // kept as the folder's path afterwards.
  ExecutableTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rope-duel-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
  }
  ~ExecutableTest() override {
    // With an error code, remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The headless popup answers at once, so runs reach the gameplay scene without waiting.
  static Changes Quick(Changes changes = {}) {
    // emplace leaves an existing entry alone, so a caller that sets its own delay keeps it.
    changes.emplace("ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS", "0");
    return changes;
  }

  // `name` is the subfolder for the run's stdout.txt and stderr.txt. Two runs in one test need
  // different names, or the second empties the files of the first.
  ChildProcess::Ending Run(std::vector<std::string> arguments, const Changes& changes, const std::string& name) {
    arguments.insert(arguments.begin(), kGame);
    ChildProcess child(arguments, changes, folder_ / name);
    return child.Wait();
  }

  // Holds for runs given `folder_ / "data"` as their --data-dir. Age 0 is the latest run,
  // rope-duel.log; age 1 is the run before it, rope-duel.1.log.
  std::filesystem::path Log(int age = 0) const {
    return folder_ / "data" / "state" /
           (age == 0 ? std::string("rope-duel.log") : "rope-duel." + std::to_string(age) + ".log");
  }

  std::filesystem::path folder_;
};

struct ExitCase {
  const char* name;
  std::vector<std::string> arguments;
  Changes changes;
  int code;
  const char* line;  // on standard error, once; empty for a run that succeeds
};

TEST_F(ExecutableTest, TheExitStatusSaysHowTheRunEnded) {
  const auto nowhere = (folder_ / "no-resources-here").string();
  // nullopt takes the variable out of the child's environment; otherwise the desktop session the
  // tests are started from would lend the game its display.
  const Changes noDisplay{
      {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
  // Trying the display loads the system's display and D-Bus libraries, which keep allocations the
  // leak checker cannot tell from ours.
  const Changes unreachableDisplay{{"DISPLAY", ":31999"},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"SDL_VIDEODRIVER", std::nullopt},
                                   {"ASAN_OPTIONS", "detect_leaks=0"}};
  // Status 2 goes with arguments that are refused, 1 with a run that fails after they were
  // accepted.
  const ExitCase cases[] = {
      {"a short headless run", {"--headless", "--frames", "3"}, Quick(), 0, ""},
      {"an unpaced headless run", {"--headless", "--no-pacing", "--frames", "120"}, Quick(), 0, ""},
      {"a bad number", {"--frames", "none"}, {}, 2, "rope-duel: --frames takes a whole number above 0, not 'none'"},
      {"options that do not go together",
       {"--headless", "--screenshot", "shot.png"},
       {},
       2,
       "rope-duel: --screenshot needs a window"},
      {"missing resources",
       {"--headless", "--frames", "3"},
       {{"ROPE_DUEL_RESOURCES_DIR", nowhere}},
       1,
       "rope-duel: the game's resources are missing"},
      {"no display", {"--frames", "3"}, noDisplay, 1, "; run with --headless to play without one"},
      {"a display that cannot be reached",
       {"--frames", "3"},
       unreachableDisplay,
       1,
       "; run with --headless to play without one"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto arguments = c.arguments;
    // The index moves on only in the next statement, so a case's data and its captured output
    // share one folder, such as case-0 for the first.
    arguments.insert(arguments.end(), {"--data-dir", (folder_ / ("case-" + std::to_string(index))).string()});
    const auto ending = Run(arguments, c.changes, "case-" + std::to_string(index++));
    // Checked before the status, which is only -1 when the process was killed or ended by a
    // signal.
    ASSERT_TRUE(ending.exited) << ending.err;
    EXPECT_EQ(ending.code, c.code) << ending.out << ending.err;
    if (*c.line != '\0') {
      const auto first = ending.err.find(c.line);
      ASSERT_NE(first, std::string::npos) << ending.err;
      // The search resumes one character past the first match, so a second copy anywhere later in
      // the output fails the case.
      EXPECT_EQ(ending.err.find(c.line, first + 1), std::string::npos) << "said once:\n" << ending.err;
    }
  }
}

TEST_F(ExecutableTest, EachRunWritesItsLogAndKeepsTheRunsBefore) {
  // The differing frame counts tell the two logs apart: both runs use one data folder, so the
  // 4-frame run must end up in rope-duel.log and the 3-frame run in rope-duel.1.log.
  for (const char* frames : {"3", "4"}) {
    const auto ending = Run({"--headless", "--frames", frames, "--data-dir", (folder_ / "data").string()}, Quick(),
                            std::string("run-") + frames);
    ASSERT_EQ(ending.code, 0) << ending.err;
    EXPECT_THAT(ending.out, HasSubstr(std::string("Shut down after ") + frames + " frames"))
        << "the console still gets it";
  }
  const std::string latest = ChildProcess::Read(Log(0));
  const std::string before = ChildProcess::Read(Log(1));
  EXPECT_THAT(latest, HasSubstr("Info app: Shut down after 4 frames"));
  EXPECT_THAT(before, HasSubstr("Info app: Shut down after 3 frames"));
  EXPECT_THAT(latest, HasSubstr("Info app: Resources: "));
  EXPECT_THAT(latest, HasSubstr("log: " + Log(0).string())) << "the run says where its log is";

  // Every line at the margin starts an entry: time, level, category, text; the rest are indented.
  std::istringstream lines(latest);
  int entries = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("  ")) continue;
    EXPECT_TRUE(Engine::Testing::IsLogEntryLine(line)) << line;
    ++entries;
  }
  // Keeps the loop from passing on an empty log, where it would have no line to object to.
  EXPECT_GT(entries, 3);
}

class SignalTest : public ExecutableTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, ASignalShutsTheGameDownAsClosingTheWindowDoes) {
  // Without --frames nothing but the signal is meant to end this run.
  ChildProcess game({kGame, "--headless", "--data-dir", (folder_ / "data").string()}, Quick(), folder_ / "output");
  // A signal that arrives before the game has installed its handling would end the process by
  // default action, so the test waits for the scene instead of sleeping for a guessed time.
  ASSERT_TRUE(game.WaitForText(Log(), kGameplayLoaded)) << ChildProcess::Read(Log());
  game.Signal(GetParam());
  const auto ending = game.Wait();
  ASSERT_TRUE(ending.exited) << "ended by the signal itself, not by the game: " << ending.signal;
  EXPECT_EQ(ending.code, 0) << ending.err;
  EXPECT_THAT(ChildProcess::Read(Log()),
              HasSubstr(std::string(" on ") + (GetParam() == SIGINT ? "SIGINT" : "SIGTERM")));
}

// The lambda names the two instances by signal instead of by index; GoogleTest needs such names to
// be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(InterruptAndTerminate, SignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

// --- In a window, on a virtual display ---

bool HasVirtualDisplay() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

struct PngSize {
  std::uint32_t width = 0, height = 0;
};

// Reads just the first 24 bytes: the 8-byte PNG signature, the length and type of the IHDR chunk,
// then the width at offset 16 and the height at 20. Gives none when the file is absent, shorter
// than that, or lacks the letters PNG.
std::optional<PngSize> ReadPngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return std::nullopt;
  // PNG stores numbers with the high byte first: 0, 0, 4, 56 is 4 * 256 + 56 = 1080. The casts
  // come before the shifts because a byte would otherwise be promoted to a signed int, which a
  // shift by 24 can overflow.
  auto big = [&](int at) {
    return static_cast<std::uint32_t>(header[at]) << 24 | static_cast<std::uint32_t>(header[at + 1]) << 16 |
           static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3];
  };
  return PngSize{big(16), big(20)};
}

// A virtual display of the test's own. The server picks a free display number itself and writes it
// out (-displayfd), so tests that run at the same time never race for one.
class VirtualDisplay {
 public:
  // Descriptor 1 is standard output, which ChildProcess sends to stdout.txt, so the display number
  // is picked up from that file.
  explicit VirtualDisplay(const std::filesystem::path& folder)
      : server_({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string text = ChildProcess::Read(folder / "stdout.txt");
      // The newline shows that the number is complete; without this check a half-written "99"
      // could be taken for display 9. "99" and a newline give ":99".
      if (text.find('\n') != std::string::npos) {
        name_ = ":" + text.substr(0, text.find('\n'));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~VirtualDisplay() {
    // SIGTERM lets the server remove its lock file and socket, which SIGKILL would leave behind.
    // Wait then reaps it, or kills it if it hangs.
    server_.Signal(SIGTERM);
    server_.Wait();
  }

  // ":N"; empty when the server did not start.
  const std::string& Name() const { return name_; }

 private:
  ChildProcess server_;
  std::string name_;
};

class WindowedTest : public ExecutableTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test meets an empty display_.
    if (!HasVirtualDisplay()) GTEST_SKIP() << "Xvfb is missing (scripts/setup installs it)";
    display_.emplace(folder_ / "display");
    ASSERT_FALSE(display_->Name().empty()) << ChildProcess::Read(folder_ / "display" / "stderr.txt");
  }
  // A game started in the test body is a local there and already gone, so the display is not taken
  // away while it runs.
  void TearDown() override { display_.reset(); }

  // The display driver keeps start-up allocations for the life of the process, which the leak
  // checker cannot tell from ours; software rendering gives the same pixels everywhere.
  Changes Windowed() const {
    // The Wayland and driver settings are removed so that neither draws the window away from the
    // virtual X display.
    return Quick({{"DISPLAY", display_->Name()},
                  {"WAYLAND_DISPLAY", std::nullopt},
                  {"SDL_VIDEODRIVER", std::nullopt},
                  {"ASAN_OPTIONS", "detect_leaks=0"},
                  {"LIBGL_ALWAYS_SOFTWARE", "1"}});
  }

  // Uses the same data folder as Log(), so the tests can follow the game's log while it runs.
  std::vector<std::string> Game(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), kGame);
    arguments.insert(arguments.end(), {"--data-dir", (folder_ / "data").string()});
    return arguments;
  }

  std::optional<VirtualDisplay> display_;
};

TEST_F(WindowedTest, TheWindowIsPortraitAndTheScreenshotIsTheLastFrame) {
  const auto shot = folder_ / "shot.png";
  ChildProcess game(Game({"--frames", "5", "--screenshot", shot.string()}), Windowed(), folder_ / "output");
  const auto ending = game.Wait();
  ASSERT_EQ(ending.code, 0) << ending.out << ending.err;
  const auto size = ReadPngSize(shot);
  ASSERT_TRUE(size) << "no PNG at " << shot;
  EXPECT_LT(size->width, size->height);
  // The cast prevents integer division, which would give 0 for any portrait size. 9/16 is 0.5625,
  // so 1080x1920 passes, while 3:5, at 0.6, is outside the tolerance.
  EXPECT_NEAR(static_cast<double>(size->width) / size->height, 9.0 / 16.0, 0.01) << size->width << "x" << size->height;
}

TEST_F(WindowedTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  // The parent folder is never created, so opening the file for writing has to fail.
  const auto shot = folder_ / "no-such-folder" / "shot.png";
  ChildProcess game(Game({"--frames", "3", "--screenshot", shot.string()}), Windowed(), folder_ / "output");
  const auto ending = game.Wait();
  EXPECT_EQ(ending.code, 1) << ending.out << ending.err;
  EXPECT_THAT(ending.err, HasSubstr("rope-duel: the screenshot could not be written to " + shot.string()));
}

TEST_F(WindowedTest, WithoutAFrameCountTheScreenshotIsWrittenAtTheEnd) {
  const auto shot = folder_ / "at-exit.png";
  ChildProcess game(Game({"--screenshot", shot.string()}), Windowed(), folder_ / "output");
  ASSERT_TRUE(game.WaitForText(Log(), kGameplayLoaded)) << ChildProcess::Read(Log());
  game.Signal(SIGTERM);
  // The picture is looked at only after the process has ended, when nothing can still be writing
  // it.
  const auto ending = game.Wait();
  EXPECT_EQ(ending.code, 0) << ending.out << ending.err;
  EXPECT_TRUE(ReadPngSize(shot)) << "no PNG at " << shot;
  EXPECT_THAT(ChildProcess::Read(Log()), HasSubstr("Screenshot written to " + shot.string()));
}

}  // namespace
}  // namespace RopeDuel::Testing
