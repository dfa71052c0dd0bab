/*
 * Checks how names are resolved and files read in the resources folder, both directly and through
 * the worker pool. Paths leave out the extension, and a failed load gives an empty optional plus a
 * logged error, so the tests pair the result with the captured entries. An asynchronous load is
 * read on a worker but published only when the main thread drains its queue, so the tests for it
 * wait for the pool first and drain second.
 */
#include "engine/resources/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"
#include "tests/engine/resources/resource_fixture.h"

namespace Engine {
namespace {

using testing::HasSubstr;

class ResourcesTest : public Testing::ResourceFixture {};

// The requested name is compared with the file name minus its last extension. A file without
// extension matches as it is, while config.old.json leaves config.old and so does not answer to
// config.
TEST_F(ResourcesTest, NamesWithoutExtensionFindTheirFile) {
  Write("Core/config.json", R"({"a": 1})");
  Write("Localization/strings", "plain");
  Write("Utils/config.old.json", "not a match for Utils/config");
  EXPECT_EQ(Resources::LoadText("Core/config"), R"({"a": 1})");
  EXPECT_EQ(Resources::LoadText("Localization/strings"), "plain");
  EXPECT_EQ(Resources::LoadJson("Core/config").value()["a"], 1);
  // Checked before the last lookup, which fails and would add an entry of its own.
  EXPECT_TRUE(Logs().empty());
  EXPECT_EQ(Resources::LoadText("Utils/config"), std::nullopt);
}

TEST_F(ResourcesTest, MissingResourceLogsAndReadsEmpty) {
  EXPECT_EQ(Resources::LoadText("Core/absent"), std::nullopt);
  auto message = OnlyLog(LogKind::Error);
  EXPECT_THAT(message, HasSubstr("resource not found"));
  EXPECT_THAT(message, HasSubstr("\"Core/absent\""));
}

// Two files that differ only in extension are refused instead of one being picked, and the error
// names both candidates.
TEST_F(ResourcesTest, SharedNameIsAmbiguous) {
  Write("Levels/one.json", "{}");
  Write("Levels/one.txt", "text");
  EXPECT_EQ(Resources::LoadText("Levels/one"), std::nullopt);
  auto message = OnlyLog(LogKind::Error);
  EXPECT_THAT(message, HasSubstr("ambiguous"));
  EXPECT_THAT(message, HasSubstr("one.json, one.txt"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  Write("inside.txt", "ok");
  // A file beside the resources folder that an escaping path would reach.
  std::ofstream(root.parent_path() / (root.filename().string() + "-secret.txt")) << "secret";
  // The third path leads to the file just written, so its empty result cannot come from the file
  // being absent. Core/../../outside climbs one level more than it descends, and Core/ ends
  // without a file name.
  const std::string refused[] = {
      "",
      "/etc/passwd",
      "../" + root.filename().string() + "-secret",
      "Core/../../outside",
      "..",
      "Core/",
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Resources::LoadBytes(path), std::nullopt);
  }
  auto logs = Logs();
  ASSERT_EQ(logs.size(), std::size(refused));
  // The wording shows that the path itself was rejected; a lookup that merely failed would say
  // "resource not found".
  for (const auto& entry : logs) EXPECT_THAT(entry.message, HasSubstr("refused resource path"));
  std::filesystem::remove(root.parent_path() / (root.filename().string() + "-secret.txt"));
  EXPECT_EQ(Resources::LoadText("inside"), "ok");
}

TEST_F(ResourcesTest, BytesAreExactAndTextDropsTheByteOrderMark) {
  // The explicit length keeps the leading zero byte, which would otherwise end the literal and
  // leave an empty string.
  Write("Data/blob.bin", std::string("\x00\x01\xff", 3));
  Write("Data/marked.txt", "\xEF\xBB\xBFhello");
  EXPECT_EQ(Resources::LoadBytes("Data/blob"), (std::vector<std::uint8_t>{0, 1, 255}));
  EXPECT_EQ(Resources::LoadText("Data/marked"), "hello");
  // Three bytes of UTF-8 mark plus five of "hello": LoadBytes keeps what LoadText strips.
  EXPECT_EQ(Resources::LoadBytes("Data/marked")->size(), 8u);
}

TEST_F(ResourcesTest, InvalidJsonLogsAndReadsEmpty) {
  Write("Configs/broken.json", "{\"a\": ");
  EXPECT_EQ(Resources::LoadJson("Configs/broken"), std::nullopt);
  EXPECT_THAT(OnlyLog(LogKind::Error), HasSubstr("not valid JSON"));
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnTheMainThreadQueue) {
  // Makes the test's thread the main one, which the IsMainThread check in the callback depends on.
  SetMainThread();
  std::string content(300 * 1024, 'x');
  Write("Big/file.txt", content);
  auto request = Resources::LoadAsync("Big/file");
  int completions = 0;
  std::size_t deliveredSize = 0;
  request.Completed() += [&](const ResourceRequest& done) {
    ++completions;
    EXPECT_TRUE(IsMainThread());
    EXPECT_TRUE(done.IsDone());
    deliveredSize = done.Text()->size();
  };
  // Waits until the worker has finished reading, so that only the hand-over to the main thread is
  // still open.
  WorkerPool::Shared().WaitIdle();
  // Read on the worker, but nothing is visible before the main thread takes the result.
  EXPECT_FALSE(request.IsDone());
  // Progress stays just short of 1 until the result is delivered, so a full value is not shown
  // before IsDone is true.
  EXPECT_LT(request.Progress(), 1.0f);
  EXPECT_GT(request.Progress(), 0.9f);
  EXPECT_EQ(completions, 0);
  DrainMainThreadQueue();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Progress(), 1.0f);
  EXPECT_EQ(deliveredSize, content.size());

  // Late subscribers through OnCompleted are called at once.
  bool late = false;
  request.OnCompleted([&](const ResourceRequest&) { late = true; });
  EXPECT_TRUE(late);
}

// A failed load still completes, with no bytes, so whoever waits for it is not left hanging. Had
// the callback been skipped, completed would stay false.
TEST_F(ResourcesTest, AsyncLoadOfAMissingResourceCompletesEmpty) {
  auto request = Resources::LoadAsync("Nowhere/none");
  bool completed = false;
  request.OnCompleted([&](const ResourceRequest& done) { completed = !done.Bytes().has_value(); });
  WorkerPool::Shared().WaitIdle();
  DrainMainThreadQueue();
  EXPECT_TRUE(completed);
  EXPECT_THAT(OnlyLog(LogKind::Error), HasSubstr("resource not found"));
}

}  // namespace
}  // namespace Engine
