/*
 * Drives whole file downloads against a local HTTP peer and checks the status, the events and what
 * is left on disk. A test registers a reply, builds a request, attaches Reports and starts it,
 * then pumps the main thread until the request completes. A short settling time follows, so that a
 * duplicate report would be caught. In these tests an attempt ends with one outcome, succeeded or
 * failed, followed by executed. The last tests cover reports that wait in the main-thread queue.
 */
#include "framework/core/web/file_download_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/main_thread.h"
#include "framework/core/threading/thread_utility.h"
#include "framework/core/utility/app_environment.h"
#include "framework/core/web/file_downloader_status_code.h"
#include "tests/framework/core/log_capture.h"
#include "tests/peers/http_peer.h"
#include "tests/peers/main_thread_pump.h"

namespace Velmora::Web {
namespace {

namespace fs = std::filesystem;
using Code = FileDownloaderStatusCode;
using TestPeers::HttpReply;
using namespace std::chrono_literals;

TEST(FileDownloaderStatusCodeTest, EveryCodeHasItsMessageAndOthersHaveNone) {
  struct Case {
    std::int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {Code::Success, "File has been successfully downloaded."},
      {Code::UnknownError, "Unknown file downloading error."},
      {Code::Timeout, "Request timed out."},
      {Code::FileSaveFailed, "Unknown error while saving file on disk."},
      {Code::NoSpaceOnDisk, "Not enough space on disk to save file."},
      {Code::FileAlreadyExist,
       "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file overwrites"},
      {Code::BadWebRequest, "Invalid web request."},
      {Code::WebRequestCanceled, "Web request has been cancelled."},
      {Code::ServerError, "Unknown server error."},
  };
  for (const Case& c : cases) EXPECT_EQ(Code::GetMessage(c.code), c.message) << c.code;
  // Numbers that are not defined codes, some of them close to real ones, give no message and not
  // the unknown-error text.
  for (std::int32_t other : {3, -1, 103, 402, 501}) EXPECT_FALSE(Code::GetMessage(other).has_value()) << other;
}

TEST(FileDownloaderStatusCodeTest, HttpStatusesMapToTheirClass) {
  // The edges of each class are listed: 200 to 299 is success and 500 to 599 a server error. The
  // rest fall to BadWebRequest, including 0, 304 and 600.
  const std::pair<int, std::int32_t> cases[] = {
      {0, Code::BadWebRequest},   {100, Code::BadWebRequest}, {199, Code::BadWebRequest}, {200, Code::Success},
      {204, Code::Success},       {299, Code::Success},       {304, Code::BadWebRequest}, {404, Code::BadWebRequest},
      {499, Code::BadWebRequest}, {500, Code::ServerError},   {599, Code::ServerError},   {600, Code::BadWebRequest},
  };
  for (const auto& [status, code] : cases) EXPECT_EQ(Code::AnalyzeHttpStatusCode(status), code) << status;
}

// A real peer on 127.0.0.1, a fresh folder and a test thread that plays the main thread. Requests
// are made after the peer, so they end first.
class FileDownloadTest : public ::testing::Test {
 protected:
  FileDownloadTest() {
    std::random_device seed;
    // The random suffix keeps parallel or repeated runs out of each other's files.
    folder_ = fs::temp_directory_path() / ("file-download-" + std::to_string(seed()));
    fs::create_directories(folder_);
    ::Engine::AppPaths::SetDataDirectory(folder_ / "data");
    // Called again after each change of the data directory, here and in the destructor, so that
    // cached values do not keep the earlier one.
    Runtime::AppEnvironment::CacheRuntimeValues();
    ::Engine::SetMainThread();
    ::Engine::DrainMainThreadQueue();
    // Makes this thread the framework's main thread, then runs callbacks an earlier test may have
    // left, so they cannot show up in this one.
    ThreadUtility::SetMainThreadId();
    ThreadUtility::InvokeAwaitingCallbacks();
  }
  ~FileDownloadTest() override {
    ::Engine::DrainMainThreadQueue();
    ThreadUtility::Reset();
    ::Engine::AppPaths::SetDataDirectory(std::nullopt);
    Runtime::AppEnvironment::CacheRuntimeValues();
    std::error_code ignored;
    // The overload with an error code does not throw when removal fails, which matters inside a
    // destructor.
    fs::remove_all(folder_, ignored);
  }

  // Counts and orders what a request reports.
  struct Reports {
    // Event names in the order they arrived, progress included. The values go to a separate list,
    // and the thread of each handler call is kept for both.
    std::vector<std::string> sequence;
    std::vector<float> progress;
    std::vector<std::thread::id> threads;

    // The handlers hold a pointer to this object, so it must not move or go away while the request
    // can still report.
    void Watch(FileDownloadRequest& request) {
      request.DownloadProgressChanged += [this] { Note("progress"); };
      request.DownloadProgressChangedTo += [this](float value) {
        progress.push_back(value);
        threads.push_back(std::this_thread::get_id());
      };
      request.Succeded += [this] { Note("succeeded"); };
      request.Failed += [this] { Note("failed"); };
      request.Executed += [this] { Note("executed"); };
    }
    void Note(const char* what) {
      sequence.push_back(what);
      threads.push_back(std::this_thread::get_id());
    }
    // How many progress reports arrive depends on how the data is split up, so they are left out
    // and the outcome can be compared exactly.
    std::vector<std::string> Outcomes() const {
      std::vector<std::string> outcomes;
      for (const auto& s : sequence) {
        if (s != "progress") outcomes.push_back(s);
      }
      return outcomes;
    }
  };

  void RunToEnd(FileDownloadRequest& request) {
    request.StartDownload();
    // Waiting has to pump, because reports bound for the main thread run only when this thread
    // takes them from the queue.
    EXPECT_TRUE(TestPeers::PumpMainThreadUntil([&] { return request.Completed(); })) << "the download never ended";
  }
  // Lets anything still on its way arrive, so a second report would be seen.
  static void Settle() {
    // The condition is never met, so the pump runs for the full 200 ms.
    TestPeers::PumpMainThreadUntil([] { return false; }, 200ms);
  }

  // The fixture does not create "files"; a download has to make it unless the test does so first.
  std::string Dest(const std::string& name) const { return (folder_ / "files" / name).string(); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> FilesIn(const fs::path& dir) const {
    std::vector<std::string> names;
    // A missing folder counts as empty, so a check that nothing was left behind holds whether or
    // not the folder was made. Directory order is unspecified, which is harmless while callers
    // expect at most one name.
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
  }

  Testing::LogCapture logs_;
  fs::path folder_;
  TestPeers::HttpPeer peer_;
};

TEST_F(FileDownloadTest, ADownloadLandsInAFolderItMakesAndReportsSuccessOnceOnTheMainThread) {
  const std::string content(200 * 1024, 'r');
  peer_.Reply("GET", "/skin.png", HttpReply::Text(content));
  FileDownloadRequest request(peer_.Url("/skin.png"), Dest("skin.png"));
  // Set explicitly because the starting value comes from a process-wide default that another test
  // changes.
  request.DispatchEventsInMainThread = true;
  Reports reports;
  reports.Watch(request);

  RunToEnd(request);
  Settle();

  EXPECT_EQ(request.StatusCode(), Code::Success);
  EXPECT_TRUE(request.Error().empty());
  EXPECT_EQ(Read(Dest("skin.png")), content);
  // Exactly one name, so no partial or temporary file may remain beside the download.
  EXPECT_EQ(FilesIn(folder_ / "files"), std::vector<std::string>{"skin.png"});
  EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"succeeded", "executed"}));
  ASSERT_FALSE(reports.progress.empty());
  // Progress may repeat a value but never falls, and it stays above 0 and at most 1.
  EXPECT_TRUE(std::is_sorted(reports.progress.begin(), reports.progress.end()));
  EXPECT_GT(reports.progress.front(), 0.0f);
  EXPECT_LE(reports.progress.back(), 1.0f);
  // Both progress events are raised together, so their counts must match.
  EXPECT_EQ(std::count(reports.sequence.begin(), reports.sequence.end(), "progress"),
            static_cast<std::ptrdiff_t>(reports.progress.size()));
  // This thread plays the main thread, so a handler run on a transfer thread would show up here.
  for (auto id : reports.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(request.Request().StatusCode(), 200);
}

struct ServerFailureCase {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  int status;
  std::int32_t code;
};
// Lets GoogleTest print a case by its name and not as raw bytes.
void PrintTo(const ServerFailureCase& c, std::ostream* os) { *os << c.name; }

class FileDownloadServerFailureTest : public FileDownloadTest, public ::testing::WithParamInterface<ServerFailureCase> {};

TEST_P(FileDownloadServerFailureTest, AnErrorStatusFailsOnceAndKeepsTheFileThatWasThere) {
  const ServerFailureCase& c = GetParam();
  peer_.Reply("GET", "/level.json", HttpReply::Text("server says no", c.status));
  fs::create_directories(folder_ / "files");
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the request starts.
  std::ofstream(Dest("level.json")) << "good older copy";
  FileDownloadRequest request(peer_.Url("/level.json"), Dest("level.json"));
  // Without this the existing file would have the request refused before it reached the server.
  // With it, the old copy has to survive because the download failed, not because overwriting was
  // forbidden.
  request.OverwriteIfExists = true;
  Reports reports;
  reports.Watch(request);

  RunToEnd(request);
  Settle();

  EXPECT_EQ(request.StatusCode(), c.code);
  // The error text has to carry the actual HTTP status, since 403 and 404 share one code.
  EXPECT_NE(request.Error().find(std::to_string(c.status)), std::string::npos) << request.Error();
  EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_EQ(Read(Dest("level.json")), "good older copy");
  // The body sent with the error must not be stored under another name either.
  EXPECT_EQ(FilesIn(folder_ / "files"), std::vector<std::string>{"level.json"});
}

INSTANTIATE_TEST_SUITE_P(Statuses, FileDownloadServerFailureTest,
                         ::testing::Values(ServerFailureCase{"NotFound", 404, Code::BadWebRequest},
                                           ServerFailureCase{"Forbidden", 403, Code::BadWebRequest},
                                           ServerFailureCase{"InternalError", 500, Code::ServerError},
                                           ServerFailureCase{"Unavailable", 503, Code::ServerError}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDownloadTest, AStalledAnswerTimesOutOnceAndLeavesNothingBehind) {
  HttpReply reply = HttpReply::Text(std::string(4096, 'x'));
  // The peer sends 16 of the 4096 bytes and then stalls, so the timeout strikes in the middle of a
  // transfer and not while connecting.
  reply.holdAfterBytes = 16;
  peer_.Reply("GET", "/slow.bin", reply);
  // The last argument is the timeout in milliseconds, kept short because the test waits it out.
  FileDownloadRequest request(peer_.Url("/slow.bin"), Dest("slow.bin"), 300);
  Reports reports;
  reports.Watch(request);

  RunToEnd(request);
  // Released only after the request has ended, so the late bytes get a chance to cause a second
  // report or a file.
  peer_.ReleaseHeld();
  Settle();

  EXPECT_EQ(request.StatusCode(), Code::Timeout);
  EXPECT_EQ(request.Error(), "Request timed out.");
  EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_TRUE(FilesIn(folder_ / "files").empty());
}

TEST_F(FileDownloadTest, CancellingDuringTheTransferFailsOnceAsCancelled) {
  HttpReply reply = HttpReply::Text(std::string(64 * 1024, 'c'));
  // Holding back all but 1024 of the 65536 bytes keeps the download from finishing before the
  // cancel arrives.
  reply.holdAfterBytes = 1024;
  peer_.Reply("GET", "/big.bin", reply);
  FileDownloadRequest request(peer_.Url("/big.bin"), Dest("big.bin"));
  Reports reports;
  reports.Watch(request);

  request.StartDownload();
  // Progress above zero proves that data has arrived, so the cancel below lands during the
  // transfer.
  ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return request.DownloadProgress() > 0.0f; }));
  request.CancelDownload();
  ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return request.Completed(); }));
  peer_.ReleaseHeld();
  Settle();

  EXPECT_EQ(request.StatusCode(), Code::WebRequestCanceled);
  // This wording differs from the message the status code table holds for the same code, so the
  // two texts are not interchangeable.
  EXPECT_EQ(request.Error(), "Request has been cancelled.");
  EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_TRUE(FilesIn(folder_ / "files").empty());
}

TEST_F(FileDownloadTest, CancellingBeforeTheStartFailsAtOnceAndNothingIsFetched) {
  peer_.Reply("GET", "/a.bin", HttpReply::Text("a"));
  FileDownloadRequest request(peer_.Url("/a.bin"), Dest("a.bin"));
  Reports reports;
  reports.Watch(request);

  // The cancel comes first, and the start that follows must neither contact the peer nor report a
  // second failure.
  request.CancelDownload();
  request.StartDownload();
  Settle();

  EXPECT_EQ(request.StatusCode(), Code::WebRequestCanceled);
  EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

TEST_F(FileDownloadTest, RequestsRefusedBeforeAnythingIsFetched) {
  peer_.Reply("GET", "/a.bin", HttpReply::Text("a"));
  fs::create_directories(folder_ / "files");
  // The first case needs this file; its content is read again at the end to show that the refusal
  // left it alone.
  std::ofstream(Dest("kept.bin")) << "kept";
  struct Case {
    const char* name;
    std::string url;
    std::string destination;
    std::int32_t code;
    std::string error;
  };
  // The first case relies on OverwriteIfExists being off by default. The address cases show that
  // the scheme is checked before any transfer, and that the refused address is quoted in the
  // error.
  const Case cases[] = {
      {"existing file without overwrite", peer_.Url("/a.bin"), Dest("kept.bin"), Code::FileAlreadyExist,
       "Destination target file (" + Dest("kept.bin") +
           ") exists. Set OverwriteIfExists to true, if you want to enable file overwrites."},
      {"file address", "file:///etc/hostname", Dest("hostname"), Code::BadWebRequest,
       "Only http and https addresses can be downloaded: file:///etc/hostname"},
      {"ftp address", "ftp://127.0.0.1/a.bin", Dest("ftp.bin"), Code::BadWebRequest,
       "Only http and https addresses can be downloaded: ftp://127.0.0.1/a.bin"},
      {"no destination", peer_.Url("/a.bin"), "", Code::FileSaveFailed,
       "The destination path is refused: " + peer_.Url("/a.bin")},
  };
  for (const Case& c : cases) {
    // Adds the case name to any failure message from this pass of the loop.
    SCOPED_TRACE(c.name);
    FileDownloadRequest request(c.url, c.destination);
    Reports reports;
    reports.Watch(request);
    request.StartDownload();
    // At once, before StartDownload returns.
    EXPECT_TRUE(request.Completed());
    EXPECT_EQ(request.StatusCode(), c.code);
    EXPECT_EQ(request.Error(), c.error);
    EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"failed", "executed"}));
  }
  // Gives a request that was wrongly sent time to reach the peer before it is counted.
  Settle();
  EXPECT_EQ(peer_.RequestCount(), 0u);
  EXPECT_EQ(FilesIn(folder_ / "files"), std::vector<std::string>{"kept.bin"});
  EXPECT_EQ(Read(Dest("kept.bin")), "kept");
}

TEST_F(FileDownloadTest, DestinationsUnderAFolderComeFromTheRelativePathOrTheAddress) {
  peer_.Reply("GET", "/promo/creative.mp4", HttpReply::Text("video"));
  const fs::path data = ::Engine::AppPaths::PersistentDataPath();

  // Without a relative path the file name is the last part of the address, and the query is
  // dropped: "/promo/creative.mp4?v=2" gives "creative.mp4".
  FileDownloadRequest byAddress(peer_.Url("/promo/creative.mp4?v=2"), Utility::TargetDirectory::PersistentDataPath);
  EXPECT_EQ(fs::path(byAddress.DestinationPath()), data / "creative.mp4");
  RunToEnd(byAddress);
  EXPECT_EQ(byAddress.StatusCode(), Code::Success);
  EXPECT_EQ(Read(data / "creative.mp4"), "video");

  // A relative path takes precedence over the name in the address, and its "Temp" folder is made
  // on the way. The number is again the timeout.
  FileDownloadRequest byPath(peer_.Url("/promo/creative.mp4"), "Temp/c.mp4", Utility::TargetDirectory::PersistentDataPath,
                             5000);
  EXPECT_EQ(fs::path(byPath.DestinationPath()), data / "Temp" / "c.mp4");
  EXPECT_EQ(byPath.Request().Timeout(), 5000);
  RunToEnd(byPath);
  EXPECT_EQ(Read(data / "Temp" / "c.mp4"), "video");

  // A relative path that climbs out of its folder is refused; nothing is written outside it.
  FileDownloadRequest escaping(peer_.Url("/promo/creative.mp4"), "../escaped.mp4",
                               Utility::TargetDirectory::PersistentDataPath);
  // The refusal already shows as an empty destination once the request is built, but it is
  // reported only when the download starts.
  EXPECT_TRUE(escaping.DestinationPath().empty());
  escaping.StartDownload();
  EXPECT_EQ(escaping.StatusCode(), Code::FileSaveFailed);
  // This is where "../escaped.mp4" would have landed, one level above the data folder.
  EXPECT_FALSE(fs::exists(data.parent_path() / "escaped.mp4"));
  EXPECT_EQ(FileDownloadRequest(peer_.Url("/x"), Dest("x")).Request().Timeout(), CoreWebClient::kDefaultTimeoutMs);
}

TEST_F(FileDownloadTest, ANewRequestTakesTheProcessWideDispatchDefault) {
  for (bool value : {true, false}) {
    // A static setting that is read when a request is constructed. The loop ends on false, so that
    // is the value later tests in the process start with.
    FileDownloadRequest::DispatchEventsToMainThreadByDefault = value;
    EXPECT_EQ(FileDownloadRequest(peer_.Url("/x"), Dest("x")).DispatchEventsInMainThread, value);
  }
}

TEST_F(FileDownloadTest, EventsBoundForTheMainThreadWaitForItsDrainWhenRaisedElsewhere) {
  // No thread counts as the framework's main thread yet, so reports wait in its queue.
  ThreadUtility::Reset();
  // An ftp address is refused inside StartDownload with no network involved, so only the queue can
  // delay these reports.
  FileDownloadRequest request("ftp://127.0.0.1/a", Dest("a"));
  request.DispatchEventsInMainThread = true;
  Reports reports;
  reports.Watch(request);

  request.StartDownload();
  // The failure has been raised but is still queued, so no handler has run yet.
  EXPECT_TRUE(reports.Outcomes().empty());
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(reports.Outcomes(), (std::vector<std::string>{"failed", "executed"}));
}

TEST_F(FileDownloadTest, ARequestDestroyedBeforeItsQueuedReportsRunIsNotCalledBack) {
  ThreadUtility::Reset();
  // Declared outside the inner scope so that it outlives the request; a callback that ran after
  // all would be recorded here.
  Reports reports;
  {
    FileDownloadRequest request("ftp://127.0.0.1/a", Dest("a"));
    request.DispatchEventsInMainThread = true;
    reports.Watch(request);
    request.StartDownload();
  }
  // The queue still holds the reports of the destroyed request, and running them must neither
  // touch it nor call its handlers.
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(reports.Outcomes().empty());
}

}  // namespace
}  // namespace Velmora::Web
