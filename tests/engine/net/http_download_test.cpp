/*
 * Runs downloads against a scripted test peer and checks what reaches the disk, what the result
 * says and which progress reports arrive. Each test registers a reply on peer_ under a path, sends
 * a request for that path, then inspects the result and the folder. The folder listing is compared
 * whole, so a leftover temporary file fails a test just as a wrong destination does. Two
 * parameterized suites cover announced against unannounced lengths and the ways a download can
 * fail; the plain tests cover replacing, cancelling, unwritable destinations and destroying the
 * client mid-transfer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/http_client.h"
#include "tests/engine/net/http_client_fixture.h"

namespace Engine {
namespace {

using TestPeers::HttpReply;
using namespace std::chrono_literals;

using HttpDownloadTest = HttpClientFixture;

constexpr std::size_t kFileSize = 300 * 1024;

struct ProgressCase {
  const char* name;
  bool withLength;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProgressCase; without it a failing case would print as raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class HttpDownloadProgressTest : public HttpClientFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(HttpDownloadProgressTest, ADownloadLandsWholeAndReportsRisingProgress) {
  const std::string content = Pattern(kFileSize);
  HttpReply reply = HttpReply::Text(content);
  reply.contentType = "video/mp4";
  // The flag is inverted: the Chunked case has withLength false, so the reply does not announce
  // its size and the total stays unknown to the client.
  reply.withoutLength = !GetParam().withLength;
  peer_.Reply("GET", "/creative.mp4", reply);
  std::vector<HttpProgress> reports;

  HttpResult result = Exchange(HttpRequest::Download(peer_.Url("/creative.mp4"), Path("creative.mp4")),
                               [&](const HttpProgress& p) { reports.push_back(p); });

  ASSERT_TRUE(result.Ok()) << result.errorMessage;
  EXPECT_EQ(result.headers.Get("Content-Type"), "video/mp4");
  // The content went to the file, so the body stays empty while bytesReceived still counts all
  // 307200 bytes.
  EXPECT_TRUE(result.body.empty());
  EXPECT_EQ(result.bytesReceived, kFileSize);
  EXPECT_EQ(ReadFile(Path("creative.mp4")), content);
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"creative.mp4"}));

  // An assertion rather than an expectation, because reports.back() below is undefined on an empty
  // vector.
  ASSERT_FALSE(reports.empty());
  // Equal neighbours pass: 100, 100, 200 counts as sorted, 200, 100 does not. Progress may repeat
  // but must not fall.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end(),
                             [](const auto& a, const auto& b) { return a.bytesReceived < b.bytesReceived; }));
  EXPECT_EQ(reports.back().bytesReceived, kFileSize);
  if (GetParam().withLength) {
    EXPECT_EQ(reports.back().totalBytes, kFileSize);
    // Exact float comparison works here because the last report divides equal numbers.
    EXPECT_EQ(reports.back().Fraction(), 1.0f);
  } else {
    // An unknown total is an empty optional, not zero, and the fraction is then empty too.
    EXPECT_FALSE(reports.back().totalBytes.has_value());
    EXPECT_FALSE(reports.back().Fraction().has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, HttpDownloadProgressTest,
                         ::testing::Values(ProgressCase{"KnownLength", true}, ProgressCase{"Chunked", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One scripted reply with the error kind and status it must lead to. A refusal by the server is
// told by status alone: its error stays None.
struct OutcomeCase {
  const char* name;
  HttpReply reply;
  std::optional<std::chrono::milliseconds> stallTimeout;
  HttpErrorKind error;
  int status;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// The error answer carries 5000 bytes of body, so the test would notice if an error page were
// written to the destination.
HttpReply Sized(int status) {
  HttpReply reply = HttpReply::Text(std::string(5000, 'e'), status);
  return reply;
}

// The peer breaks off partway through a 20000 byte body, after the status has been sent.
HttpReply Cut(std::size_t bytes) {
  HttpReply reply = HttpReply::Text(std::string(20000, 'c'));
  reply.dropAfterBytes = bytes;
  return reply;
}

// The peer goes quiet partway instead of closing. This keeps a transfer in flight for as long as a
// test needs, to time it out, cancel it or destroy its client.
HttpReply Held(std::size_t bytes) {
  HttpReply reply = HttpReply::Text(std::string(20000, 'h'));
  reply.holdAfterBytes = bytes;
  return reply;
}

class HttpDownloadOutcomeTest : public HttpClientFixture, public ::testing::WithParamInterface<OutcomeCase> {};

// A file already at the destination must survive every failed download untouched, and no partial or
// temporary file may be left beside it.
TEST_P(HttpDownloadOutcomeTest, AFailedDownloadLeavesTheDestinationAsItWas) {
  const OutcomeCase& c = GetParam();
  peer_.Reply("GET", "/file.bin", c.reply);
  WriteFile(Path("kept.bin"), "previous");
  HttpRequest request = HttpRequest::Download(peer_.Url("/file.bin"), Path("kept.bin"));
  request.stallTimeout = c.stallTimeout;
  HttpRequest fresh = HttpRequest::Download(peer_.Url("/file.bin"), Path("fresh.bin"));
  fresh.stallTimeout = c.stallTimeout;

  // One scripted reply serves both requests, first onto an existing file, then onto a name that
  // does not exist yet.
  HttpResult overExisting = Exchange(request);
  HttpResult toNew = Exchange(fresh);

  for (const HttpResult* result : {&overExisting, &toNew}) {
    EXPECT_EQ(result->error, c.error) << result->errorMessage;
    EXPECT_EQ(result->statusCode, c.status);
    // Ok() has to weigh the status as well as the error: the 404 and 503 rows expect error None
    // and still count as failures.
    EXPECT_FALSE(result->Ok());
  }
  EXPECT_EQ(ReadFile(Path("kept.bin")), "previous");
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"kept.bin"}));
}

// The status shows how far the exchange got: 0 when the connection dropped before any answer, 200
// when only the body failed. Only the stalled row sets a stall timeout, as nothing else would end
// it quickly.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpDownloadOutcomeTest,
    ::testing::Values(OutcomeCase{"NotFound", Sized(404), std::nullopt, HttpErrorKind::None, 404},
                      OutcomeCase{"ServerError", Sized(503), std::nullopt, HttpErrorKind::None, 503},
                      OutcomeCase{"DroppedBeforeTheAnswer", HttpReply::Dropped(), std::nullopt,
                                  HttpErrorKind::ConnectionFailed, 0},
                      OutcomeCase{"DroppedMidBody", Cut(8000), std::nullopt, HttpErrorKind::ConnectionFailed, 200},
                      OutcomeCase{"StalledMidBody", Held(8000), 100ms, HttpErrorKind::Timeout, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpDownloadTest, ASuccessfulDownloadReplacesAnExistingFile) {
  peer_.Reply("GET", "/file.bin", HttpReply::Text("new content"));
  WriteFile(Path("file.bin"), "old");

  HttpResult result = Exchange(HttpRequest::Download(peer_.Url("/file.bin"), Path("file.bin")));

  ASSERT_TRUE(result.Ok()) << result.errorMessage;
  EXPECT_EQ(ReadFile(Path("file.bin")), "new content");
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"file.bin"}));
}

TEST_F(HttpDownloadTest, CancelMidDownloadRemovesThePartialFile) {
  peer_.Reply("GET", "/big.bin", Held(8000));
  HttpTransferId id = 0;
  bool canceled = false;
  std::optional<HttpResult> result;
  std::uint64_t seen = 0;
  // Send returns the id only after the callbacks are built, so the progress callback captures id
  // by reference and reads it when it runs.
  id = client_.Send(
      HttpRequest::Download(peer_.Url("/big.bin"), Path("big.bin")), [&](const HttpResult& r) { result = r; },
      [&](const HttpProgress& p) {
        seen = p.bytesReceived;
        // More than one report may arrive, and this keeps the cancel to a single call.
        if (!canceled) {
          canceled = true;
          client_.Cancel(id);
        }
      });

  ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(canceled);
  EXPECT_GT(seen, 0u);
  EXPECT_EQ(result->error, HttpErrorKind::Canceled);
  EXPECT_FALSE(result->Ok());
  // Checked as soon as the outcome is delivered: the partial file must be gone by then, not at
  // some later point.
  EXPECT_TRUE(FilesInFolder().empty());
  // Counted down just after the outcome is queued: wait for the count rather than race it.
  EXPECT_TRUE(TestPeers::PumpMainThreadUntil([&] { return client_.ActiveTransfers() == 0; }));
}

TEST_F(HttpDownloadTest, ADestinationThatCannotBeWrittenIsAWriteFailure) {
  peer_.Reply("GET", "/file.bin", HttpReply::Text("content"));
  std::filesystem::create_directory(Path("occupied"));

  // Two ways to be unwritable: the parent folder does not exist, and the destination is itself a
  // folder. The listing below also shows that the missing parent is not created.
  HttpResult noFolder = Exchange(HttpRequest::Download(peer_.Url("/file.bin"), Path("missing/file.bin")));
  HttpResult onFolder = Exchange(HttpRequest::Download(peer_.Url("/file.bin"), Path("occupied")));

  EXPECT_EQ(noFolder.error, HttpErrorKind::WriteFailed) << noFolder.errorMessage;
  EXPECT_EQ(onFolder.error, HttpErrorKind::WriteFailed) << onFolder.errorMessage;
  EXPECT_FALSE(onFolder.errorMessage.empty());
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"occupied"}));
  EXPECT_TRUE(std::filesystem::is_empty(Path("occupied")));
}

TEST_F(HttpDownloadTest, DestroyingTheClientStopsItsTransfersAndDropsTheirOutcomes) {
  peer_.Reply("GET", "/big.bin", Held(8000));
  int calls = 0;
  {
    HttpClient shortLived;
    bool started = false;
    shortLived.Send(
        HttpRequest::Download(peer_.Url("/big.bin"), Path("big.bin")), [&](const HttpResult&) { ++calls; },
        [&](const HttpProgress&) { started = true; });
    // Waits for the first progress report so that the destructor meets a download that is really
    // under way.
    ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return started; }));
    // Nothing pumps the main thread between this call and the end of the scope, so the outcome of
    // this request must be dropped with the client too.
    shortLived.Send(HttpRequest::Get("ftp://127.0.0.1/refused"), [&](const HttpResult&) { ++calls; });
  }
  // Gives any callback still queued its chance to run; without this the count of zero would prove
  // nothing.
  DrainMainThreadQueue();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(FilesInFolder().empty());
}

}  // namespace
}  // namespace Engine
