/*
 * Checks the log file from both ends: entries written straight to a LogFile, and entries that
 * reach it through the Console. Each test opens the log in a temporary folder of its own, writes,
 * then reads the text back from disk while the LogFile may still be open, so a Write must have
 * reached the file by the time it returns. Stamp rebuilds the expected time prefix, and LogCapture
 * keeps the console quiet or records its warnings.
 */
#include "engine/core/log_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <source_location>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/core/log_line.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A newline at the end of the file adds no empty element, so the size is the number of lines
// written.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "YYYY-MM-DD HH:MM:SS.mmm " of a time, in local time as the file writes it.
std::string Stamp(Clock::WallTime time) {
  const auto t = Clock::LocalTime(time);
  char buffer[32];
  // With a four-digit year this is 24 characters, the trailing space included, so it fits the
  // buffer with its terminator.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  return buffer;
}

class NamedObject : public Object {
 public:
  explicit NamedObject(std::string name) { SetName(std::move(name)); }
};

TEST(LogFileTest, EachEntryIsOneLineWithTimeLevelCategoryAndItsLongerTextIndentedBelow) {
  TempFolder folder;
  auto file = LogFile::Open(folder.Path());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Path(), folder / "rope-duel.log");
  // A fixed time makes the expected text exact; its 7 milliseconds must be padded to .007.
  const Clock::WallTime time = Clock::WallTime{} + std::chrono::hours(24 * 400) + std::chrono::milliseconds(7);
  file->Write(time, LogKind::Info, "engine.window", "Window open");
  file->Write(time, LogKind::Warning, "", "no category");
  // This entry takes four of the six expected lines: the rest of the message and both frames are
  // indented by two spaces, and the newline that ends the frames adds no empty line.
  file->Write(time, LogKind::Exception, "game.duel", "first line\nsecond line", "frame one\nframe two\n");
  EXPECT_THAT(
      Lines(file->Path()),
      ElementsAre(Stamp(time) + "Info engine.window: Window open", Stamp(time) + "Warning -: no category",
                  Stamp(time) + "Exception game.duel: first line", "  second line", "  frame one", "  frame two"));
}

TEST(LogFileTest, OpeningKeepsTheLatestRunsAndDropsTheOldest) {
  TempFolder folder;
  constexpr int kRunsKept = 3;
  // Each pass destroys its file before the next one opens, so every Open is a new run. After the
  // fifth, indexes 0, 1 and 2 hold runs 5, 4 and 3, while runs 1 and 2 are gone.
  for (int run = 1; run <= 5; ++run) {
    auto file = LogFile::Open(folder.Path(), kRunsKept);
    ASSERT_NE(file, nullptr);
    file->Write(Clock::Now(), LogKind::Info, "app", "run " + std::to_string(run));
  }
  EXPECT_THAT(Read(LogFile::RunFile(folder.Path(), 0)), HasSubstr("app: run 5"));
  EXPECT_THAT(Read(LogFile::RunFile(folder.Path(), 1)), HasSubstr("app: run 4"));
  EXPECT_THAT(Read(LogFile::RunFile(folder.Path(), 2)), HasSubstr("app: run 3"));
  EXPECT_EQ(LogFile::RunFile(folder.Path(), 1), folder / "rope-duel.1.log");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, kRunsKept);
}

TEST(LogFileTest, LinesOfWritersOnManyThreadsNeverInterleave) {
  TempFolder folder;
  auto file = LogFile::Open(folder.Path());
  ASSERT_NE(file, nullptr);
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 300;
  const std::string padding(200, 'x');
  {
    // The threads join when this block ends, so all 4 * 300 = 1200 lines are written before the
    // file is read.
    std::vector<std::jthread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&, t] {
        for (int i = 0; i < kLinesEach; ++i) {
          file->Write(Clock::Now(), LogKind::Info, "worker", std::to_string(t) + ":" + std::to_string(i) + padding);
        }
      });
    }
  }
  const auto lines = Lines(file->Path());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  for (const auto& line : lines) {
    ASSERT_TRUE(IsLogEntryLine(line)) << line;
    ASSERT_TRUE(line.ends_with(padding)) << line;
    // The time stamp fills positions 0 to 23, so the level has to start at exactly 24.
    ASSERT_EQ(line.find("Info worker: "), 24u) << line;
  }
}

TEST(LogFileTest, AFolderThatCannotBeMadeGivesNoFileAndAWarning) {
  TempFolder folder;
  // An ordinary file of this name makes it impossible to create a folder beneath it.
  std::ofstream(folder / "taken") << "a file where the folder should go";
  LogCapture logs;
  EXPECT_EQ(LogFile::Open(folder / "taken" / "logs"), nullptr);
  EXPECT_TRUE(logs.Contains(LogKind::Warning, "No log file"));
}

TEST(LogFileTest, TheConsoleWritesEveryEntryWithTheCategoryOfWhereItWasLogged) {
  TempFolder folder;
  auto file = LogFile::Open(folder.Path());
  ASSERT_NE(file, nullptr);
  LogCapture quiet;
  Console::SetLogFile(file);
  NamedObject car("Car");
  Console::Info("from a test");
  Console::Warning("with its object", &car);
  Console::Log(LogKind::Error, "Game.Car", "a logger's own category");
  // Detaching the file is what keeps the next message out of it, hence three lines below and not
  // four.
  Console::SetLogFile(nullptr);
  Console::Info("after the file is gone");

  const auto lines = Lines(file->Path());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], HasSubstr(" Info tests.engine.core: from a test"));
  EXPECT_THAT(lines[1], HasSubstr(" Warning tests.engine.core: with its object [Car]"));
  EXPECT_THAT(lines[2], HasSubstr(" Error Game.Car: a logger's own category"));
}

TEST(LogFileTest, CategoriesAreTheSourceFoldersBelowTheTree) {
  // The tree's files are named the way this one is: from the build folder, or absolute.
  constexpr std::string_view self = "tests/engine/core/log_file_test.cpp";
  // What precedes the known tail is the prefix this build gives its source paths. For
  // "../../tests/engine/core/log_file_test.cpp" the root is "../../", and the cases below are
  // built on it.
  std::string root = std::source_location::current().file_name();
  ASSERT_TRUE(root.ends_with(self)) << root;
  root.resize(root.size() - self.size());
  // The file name is dropped and the folders are joined by dots. A path with no folder has an
  // empty category, and the library header outside the tree keeps just its last two folders.
  const std::pair<std::string, std::string> cases[] = {
      {root + "engine/window/window.cpp", "engine.window"},
      {root + "game/foundation/startup/game_loader.cpp", "game.foundation.startup"},
      {root + "app/main.cpp", "app"},
      {"../../engine/core/clock.cpp", "engine.core"},
      {"/usr/include/c++/12/bits/basic_string.h", "12.bits"},
      {"main.cpp", ""},
  };
  for (const auto& [file, category] : cases) EXPECT_EQ(Console::CategoryOf(file), category) << file;
}

}  // namespace
}  // namespace Engine::Testing
