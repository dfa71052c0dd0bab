/*
 * Tests FileUtility, which resolves a relative path against a chosen target directory and then
 * reads, writes, moves or deletes there. The fixture points the application's folders at a new
 * temporary directory, refreshes the cached paths and records console lines, so a test can check
 * the returned value, the disk and the log together. The log matters because some failures must be
 * reported and others, such as a missing file, must stay silent. The path text tests at the end
 * touch no files and run without the fixture.
 */
#include "framework/core/utility/file_utility.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "framework/core/utility/app_environment.h"

namespace Velmora::Utility {
namespace {

namespace fs = std::filesystem;

class FileUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/file-utility-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ::Engine::AppPaths::SetDataDirectory(root_);
    ::Engine::AppPaths::SetResourcesDirectory(root_ / "resources");
    fs::create_directories(root_ / "resources" / "StreamingAssets");
    // The path getters return cached values, so this has to follow both folder setters; otherwise
    // the tests would work on the paths cached before.
    Runtime::AppEnvironment::CacheRuntimeValues();
    ::Engine::Console::SetEcho(false);
    handler_ = [this](const std::string& text, const std::string&, ::Engine::LogKind) {
      std::lock_guard lock(mutex_);
      lines_.push_back(text);
    };
    ::Engine::Console::LogMessageReceived().Add(handler_);
  }
  void TearDown() override {
    ::Engine::Console::LogMessageReceived().Remove(handler_);
    ::Engine::Console::SetEcho(true);
    ::Engine::AppPaths::SetDataDirectory(std::nullopt);
    ::Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    // Refreshed after the overrides are cleared, so that no cached path still points into the
    // folder removed on the next line.
    Runtime::AppEnvironment::CacheRuntimeValues();
    fs::remove_all(root_);
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Reads through a plain stream, so what is on disk is checked independently of FileUtility's own
  // reading.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Persistent() const { return Runtime::AppEnvironment::PersistentDataPath(); }
  fs::path Streaming() const { return Runtime::AppEnvironment::StreamingAssetsPath(); }

  fs::path root_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  ::Engine::Console::MessageEvent::Handler handler_;
};

// Dots are resolved inside a folder, so "a/../b" becomes "b" under it, while Global hands the text
// back untouched, even "../up/x". An empty path names the folder itself. A value outside the
// enumeration throws instead of giving an empty result.
TEST_F(FileUtilityTest, PathsJoinTheirFolder) {
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("a/b.txt", TargetDirectory::PersistentDataPath), (Persistent() / "a/b.txt").string());
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("a/b.txt", TargetDirectory::Cache),
            (fs::path(Runtime::AppEnvironment::TemporaryCachePath()) / "a/b.txt").string());
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("a/b.txt", TargetDirectory::StreamingAssets), (Streaming() / "a/b.txt").string());
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("a/b.txt", TargetDirectory::Global), "a/b.txt");
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("../up/x", TargetDirectory::Global), "../up/x");
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("a/../b", TargetDirectory::DataPath),
            (fs::path(Runtime::AppEnvironment::DataPath()) / "b").string());
  EXPECT_EQ(FileUtility::GetGlobalPathToFile("", TargetDirectory::PersistentDataPath), Persistent().string());
  EXPECT_THROW(FileUtility::GetGlobalPathToFile("x", static_cast<TargetDirectory>(7)), std::invalid_argument);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FileUtilityTest, PathsThatLeaveTheirFolderAreRefused) {
  // Climbing is judged on the whole path: "a/b/../../../secret" goes down two levels and up three,
  // so it ends outside. The last entry gives its length explicitly, since a plain literal would
  // end at the zero character and become the valid name "a".
  const std::string_view paths[] = {"..", "../secret", "a/../../secret", "a/b/../../../secret", "/etc/passwd",
                                    std::string_view("a\0b", 3)};
  const TargetDirectory targets[] = {TargetDirectory::DataPath, TargetDirectory::PersistentDataPath,
                                     TargetDirectory::Cache, TargetDirectory::StreamingAssets};
  std::size_t expectedLines = 0;
  for (TargetDirectory target : targets) {
    for (std::string_view path : paths) {
      EXPECT_EQ(FileUtility::GetGlobalPathToFile(path, target), std::nullopt) << path;
      // Each refusal logs exactly one line, so the count climbs by one per pair up to 24, for 6
      // paths and 4 targets.
      EXPECT_EQ(Lines().size(), ++expectedLines) << path;
    }
  }
  // A refused path is never written, read or deleted.
  EXPECT_FALSE(FileUtility::WriteTextFile("../escaped.txt", "x", TargetDirectory::PersistentDataPath));
  EXPECT_FALSE(fs::exists(Persistent().parent_path() / "escaped.txt"));
  // The file has to exist outside the folder, because deleting or reading a missing file would
  // also fail and prove nothing about the refusal.
  std::ofstream(root_ / "outside.txt") << "keep";
  EXPECT_FALSE(FileUtility::DeleteFile("../outside.txt", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(FileUtility::ReadTextFile("../outside.txt", TargetDirectory::PersistentDataPath), std::nullopt);
  EXPECT_EQ(Slurp(root_ / "outside.txt"), "keep");
}

TEST_F(FileUtilityTest, WritesAndReadsWholeFiles) {
  EXPECT_EQ(FileUtility::ReadTextFile("missing.txt", TargetDirectory::PersistentDataPath), std::nullopt);
  EXPECT_FALSE(FileUtility::FileExists("missing.txt", TargetDirectory::PersistentDataPath));
  EXPECT_TRUE(Lines().empty());  // a missing file is not worth a line

  ASSERT_TRUE(FileUtility::WriteTextFile("deep/folder/save.json", "{\"cash\":5}", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(FileUtility::ReadTextFile("deep/folder/save.json", TargetDirectory::PersistentDataPath), "{\"cash\":5}");
  // The second text is shorter than the first, so leftovers of the old content would show up in
  // the comparison.
  ASSERT_TRUE(FileUtility::WriteTextFile("deep/folder/save.json", "{}", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(Slurp(Persistent() / "deep/folder/save.json"), "{}");
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(Persistent() / "deep/folder"), fs::directory_iterator()), 1);

  const std::uint8_t bytes[] = {0, 1, 2, 255};
  ASSERT_TRUE(FileUtility::WriteBinaryFile("blob.bin", bytes, TargetDirectory::Cache));
  EXPECT_EQ(FileUtility::ReadBinaryFile("blob.bin", TargetDirectory::Cache), (FileUtility::Bytes{0, 1, 2, 255}));

  // A byte-order mark is dropped when reading and never written.
  std::ofstream(Persistent() / "bom.txt") << "\xEF\xBB\xBFtext";
  EXPECT_EQ(FileUtility::ReadTextFile("bom.txt", TargetDirectory::PersistentDataPath), "text");
}

// Covers three obstacles: a folder already stands at the target, a parent in the path is a plain
// file, and the path ends in a slash and so names no file.
TEST_F(FileUtilityTest, AFailedWriteReportsFailureAndKeepsWhatWasThere) {
  fs::create_directories(Persistent() / "occupied");
  EXPECT_FALSE(FileUtility::WriteTextFile("occupied", "x", TargetDirectory::PersistentDataPath));
  EXPECT_TRUE(fs::is_directory(Persistent() / "occupied"));
  EXPECT_FALSE(Lines().empty());

  std::ofstream(Persistent() / "plain") << "file";
  EXPECT_FALSE(FileUtility::WriteTextFile("plain/child.txt", "x", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(Slurp(Persistent() / "plain"), "file");

  EXPECT_FALSE(FileUtility::WriteTextFile("folder/", "x", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(Lines().back().rfind("Can't get parent directory of target path ", 0), 0u);
}

TEST_F(FileUtilityTest, ReadersNeverSeeAHalfWrittenFile) {
  // The two texts differ in both letter and length, 1048576 against 524288 characters, so a
  // truncated or mixed file equals neither. The file starts as first, which is why the even rounds
  // write second.
  const std::string first(1 << 20, 'a');
  const std::string second(1 << 19, 'b');
  ASSERT_TRUE(FileUtility::WriteTextFile("big.txt", first, TargetDirectory::PersistentDataPath));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 40; ++i) {
      FileUtility::WriteTextFile("big.txt", i % 2 == 0 ? second : first, TargetDirectory::PersistentDataPath);
    }
    done.store(true);
  });
  int torn = 0, reads = 0;
  // The reads == 0 part guarantees at least one read even if the writer finishes before this loop
  // starts.
  while (!done.load() || reads == 0) {
    auto text = FileUtility::ReadTextFile("big.txt", TargetDirectory::PersistentDataPath);
    ++reads;
    // A read that finds no file counts as torn too, so replacing the file must not leave a moment
    // without one.
    if (!text || (*text != first && *text != second)) ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(FileUtilityTest, StreamingAssetsAreReadOnlyAndEmptyFilesAreAbsent) {
  std::ofstream(Streaming() / "empty.txt");
  std::ofstream(Streaming() / "lines.txt") << "one\r\ntwo\rthree\nfour";
  EXPECT_FALSE(FileUtility::FileExists("empty.txt", TargetDirectory::StreamingAssets));
  EXPECT_EQ(FileUtility::ReadTextFile("empty.txt", TargetDirectory::StreamingAssets), std::nullopt);
  EXPECT_EQ(FileUtility::ReadBinaryFile("empty.txt", TargetDirectory::StreamingAssets), std::nullopt);
  EXPECT_TRUE(FileUtility::FileExists("lines.txt", TargetDirectory::StreamingAssets));
  // "\r\n", "\r" and "\n" each come back as a single "\n", and the last line gains one although
  // the file has none.
  EXPECT_EQ(FileUtility::ReadTextFile("lines.txt", TargetDirectory::StreamingAssets), "one\ntwo\nthree\nfour\n");
  EXPECT_TRUE(Lines().empty());

  using Change = std::function<bool()>;
  // The delete and move cases name a file that exists, so their failure comes from the target
  // being read-only. The empty path in the last case would otherwise mean the whole folder.
  const Change changes[] = {
      [] { return FileUtility::WriteTextFile("new.txt", "x", TargetDirectory::StreamingAssets); },
      [] { return FileUtility::DeleteFile("lines.txt", TargetDirectory::StreamingAssets); },
      [] { return FileUtility::MoveFile("lines.txt", "moved.txt", TargetDirectory::StreamingAssets); },
      [] { return FileUtility::CreateDirectory("folder", TargetDirectory::StreamingAssets); },
      [] { return FileUtility::DeleteDirectory("", TargetDirectory::StreamingAssets); },
  };
  for (const auto& change : changes) {
    std::size_t before = Lines().size();
    EXPECT_FALSE(change());
    ASSERT_EQ(Lines().size(), before + 1);
    EXPECT_EQ(Lines().back(), "You can't modify Streaming Assets in runtime!");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Streaming()), fs::directory_iterator()), 2);
}

TEST_F(FileUtilityTest, MovesNeverReplaceAFile) {
  std::ofstream(Persistent() / "a.txt") << "A";
  std::ofstream(Persistent() / "b.txt") << "B";
  EXPECT_FALSE(FileUtility::MoveFile("a.txt", "b.txt", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Cannot move file to the occupied path."}));
  EXPECT_EQ(Slurp(Persistent() / "a.txt"), "A");
  EXPECT_EQ(Slurp(Persistent() / "b.txt"), "B");

  // A missing source also returns false but adds no line, so the count stays at 1. The move after
  // it creates the folder "sub" on its own.
  EXPECT_FALSE(FileUtility::MoveFile("missing.txt", "c.txt", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(FileUtility::MoveFile("a.txt", "sub/c.txt", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(Slurp(Persistent() / "sub/c.txt"), "A");
  EXPECT_FALSE(fs::exists(Persistent() / "a.txt"));
}

TEST_F(FileUtilityTest, CreatesAndDeletesFilesAndFolders) {
  EXPECT_TRUE(FileUtility::CreateDirectory("x/y", TargetDirectory::Cache));
  EXPECT_TRUE(FileUtility::DirectoryExists("x/y", TargetDirectory::Cache));
  EXPECT_TRUE(FileUtility::WriteTextFile("x/y/z.txt", "z", TargetDirectory::Cache));
  EXPECT_TRUE(FileUtility::DeleteFile("x/y/z.txt", TargetDirectory::Cache));
  // Deleting a file that is already gone returns false without logging, which the empty log at the
  // end confirms.
  EXPECT_FALSE(FileUtility::DeleteFile("x/y/z.txt", TargetDirectory::Cache));
  EXPECT_TRUE(FileUtility::WriteTextFile("x/y/w.txt", "w", TargetDirectory::Cache));
  // The folder still holds y/w.txt at this point, so the deletion has to be recursive.
  EXPECT_TRUE(FileUtility::DeleteDirectory("x", TargetDirectory::Cache));
  EXPECT_FALSE(FileUtility::DirectoryExists("x", TargetDirectory::Cache));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FileUtilityTest, AsynchronousWritesCompleteOnTheWorker) {
  std::promise<std::pair<bool, std::thread::id>> finished;
  FileUtility::WriteTextFileAsync("async/out.txt", "later", TargetDirectory::PersistentDataPath, [&](bool ok) {
    finished.set_value({ok, std::this_thread::get_id()});
  });
  // get() blocks until the callback has run, which makes it safe to compare thread ids and read
  // the file afterwards.
  auto [ok, thread] = finished.get_future().get();
  EXPECT_TRUE(ok);
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(Slurp(Persistent() / "async/out.txt"), "later");

  std::promise<bool> refused;
  // A refused path still calls the callback, with false, so a caller waiting on it is not left
  // hanging.
  FileUtility::WriteBinaryFileAsync("../out.bin", {1}, TargetDirectory::PersistentDataPath,
                                    [&](bool result) { refused.set_value(result); });
  EXPECT_FALSE(refused.get_future().get());
}

TEST(FileUtilityPathTextTest, CombinesAndMarksPaths) {
  // Empty parts are skipped and a slash is added only where one is lacking: "b/" followed by "c"
  // gives "b/c", and a trailing empty part adds nothing.
  EXPECT_EQ(FileUtility::CombinePath({"a", "", "b/", "c"}), "a/b/c");
  EXPECT_EQ(FileUtility::CombinePath({"a/", "b", ""}), "a/b");
  EXPECT_EQ(FileUtility::CombinePath({}), "");
  EXPECT_EQ(FileUtility::FixPathFileProtocol("/data/x.png"), "file:///data/x.png");
  EXPECT_EQ(FileUtility::FixPathFileProtocol("https://host/x.png"), "https://host/x.png");
  struct Row {
    std::int32_t code;
    std::uint32_t result;
  };
  // The result is the code placed in the low bits of 0x80070000, so 0x20 gives 0x80070020, and 0
  // gives the bare base value rather than 0. The comparison is unsigned because the top bit makes
  // the signed form negative.
  const Row rows[] = {{0, 0x80070000u}, {0x20, 0x80070020u}, {0x27, 0x80070027u}, {0x70, 0x80070070u}};
  for (const auto& row : rows) {
    EXPECT_EQ(static_cast<std::uint32_t>(FileUtility::GetHResultFromErrorCode(row.code)), row.result);
    EXPECT_EQ(FileUtility::GetErrorCodeFromHresult(static_cast<std::int32_t>(row.result)), row.code);
  }
}

}  // namespace
}  // namespace Velmora::Utility
