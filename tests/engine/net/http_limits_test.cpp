/*
 * Checks the bounds a request carries, on body size and on time, and the words a failed result
 * uses for its cause. The size suite sends answers around one limit, both kept in memory and
 * downloaded, with and without an announced length. The other tests cover default limits, timeouts
 * of zero or below, and failure texts, which must name the cause without repeating the query of
 * the address.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/net/http_client.h"
#include "engine/net/http_transfer.h"
#include "tests/engine/net/http_client_fixture.h"

namespace Engine {
namespace {

using TestPeers::HttpReply;
using namespace std::chrono_literals;

using HttpLimitsTest = HttpClientFixture;

// Equals 65536, which the expected failure text below spells out, so the two must change together.
constexpr std::uint64_t kLimit = 64 * 1024;

struct SizeCase {
  const char* name;
  bool download;
  bool withLength;   // whether the answer announces its size, so it can be refused before its body
  std::size_t size;  // of the answer's body
  bool fits;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class HttpSizeLimitTest : public HttpClientFixture, public ::testing::WithParamInterface<SizeCase> {};

// An answer larger than the request allows never fills memory or the disk: it fails with its own
// kind, keeps no body and leaves no file behind.
TEST_P(HttpSizeLimitTest, AnAnswerPastTheLimitIsCancelledAndFailsAsTooLarge) {
  const SizeCase& c = GetParam();
  HttpReply reply = HttpReply::Text(Pattern(c.size));
  reply.withoutLength = !c.withLength;
  peer_.Reply("GET", "/answer", reply);
  HttpRequest request = c.download ? HttpRequest::Download(peer_.Url("/answer"), Path("answer.bin"))
                                   : HttpRequest::Get(peer_.Url("/answer"));
  request.maxBodyBytes = kLimit;

  HttpResult result = Exchange(request);

  if (c.fits) {
    ASSERT_TRUE(result.Ok()) << result.FailureText();
    // The same content is looked for where each kind of request puts it: on disk for a download,
    // in the result otherwise.
    EXPECT_EQ(c.download ? ReadFile(Path("answer.bin")) : result.body, Pattern(c.size));
    return;
  }
  EXPECT_EQ(result.error, HttpErrorKind::TooLarge) << result.FailureText();
  EXPECT_NE(result.FailureText().find("larger than the limit of 65536 bytes"), std::string::npos)
      << result.FailureText();
  EXPECT_TRUE(result.body.empty());
  // Bytes past the limit are not counted either: an answer of 65537 bytes may report at most
  // 65536.
  EXPECT_LE(result.bytesReceived, kLimit);
  // The streamed front() is evaluated only when the expectation fails, and then the folder holds
  // at least one file.
  EXPECT_TRUE(FilesInFolder().empty()) << FilesInFolder().front();
}

// The limit is inclusive: 65536 bytes fit and 65537 do not. The Announced rows can be refused from
// the length alone, while the Growing rows are found out only as the body arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpSizeLimitTest,
    ::testing::Values(SizeCase{"InMemoryAtTheLimit", false, true, kLimit, true},
                      SizeCase{"InMemoryAnnouncedPastTheLimit", false, true, kLimit + 1, false},
                      SizeCase{"InMemoryGrowingPastTheLimit", false, false, 4 * kLimit, false},
                      SizeCase{"DownloadAtTheLimit", true, false, kLimit, true},
                      SizeCase{"DownloadAnnouncedPastTheLimit", true, true, 4 * kLimit, false},
                      SizeCase{"DownloadGrowingPastTheLimit", true, false, kLimit + 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No maxBodyBytes is set here, so BodyLimit falls back to the default for the kind of request.
// Nothing is sent.
TEST(HttpRequestLimits, AnswersKeptInMemoryHaveASmallerDefaultLimitThanDownloads) {
  EXPECT_EQ(HttpRequest::Get("http://127.0.0.1/").BodyLimit(), HttpRequest::kDefaultMaxBodyBytes);
  EXPECT_EQ(HttpRequest::Download("http://127.0.0.1/", "/tmp/x").BodyLimit(), HttpRequest::kDefaultMaxDownloadBytes);
  EXPECT_LT(HttpRequest::kDefaultMaxBodyBytes, HttpRequest::kDefaultMaxDownloadBytes);
}

// Zero would tell the transfer library "no limit", and a stall watch of zero would end every
// transfer at once; neither is what a caller who wrote 0 wanted.
TEST_F(HttpLimitsTest, ATimeOutOfZeroOrBelowIsTheDefaultTimeOut) {
  for (const auto limit : {0ms, -1ms, -60000ms}) {
    SCOPED_TRACE(limit.count());
    HttpRequest request = HttpRequest::Get(peer_.Url("/late"));
    request.timeout = limit;
    request.connectTimeout = limit;
    request.stallTimeout = limit;
    // Building the transfer directly exposes the request it will use, so the replaced timeouts can
    // be read without sending anything.
    const HttpTransfer transfer(request, {});
    EXPECT_EQ(transfer.Request().timeout, HttpRequest::kDefaultTimeout);
    EXPECT_EQ(transfer.Request().connectTimeout, HttpRequest::kDefaultTimeout);
    EXPECT_EQ(transfer.Request().stallTimeout, HttpRequest::kDefaultTimeout);

    HttpReply late = HttpReply::Text("late but fine");
    // The answer is held back 200 ms, so a limit of zero taken literally would have ended the
    // exchange before it came.
    late.delay = 200ms;
    peer_.Reply("GET", "/late", late);
    HttpResult result = Exchange(request);
    EXPECT_TRUE(result.Ok()) << result.FailureText();
  }
}

TEST_F(HttpLimitsTest, AFailureSaysItsCauseInWords) {
  TestPeers::HttpPeer secure(TestPeers::HttpPeer::Scheme::Https);
  std::string nobodyListening;
  {
    // The peer is destroyed at the end of this scope, leaving an address where nothing listens any
    // more.
    TestPeers::HttpPeer gone;
    nobodyListening = gone.Url("/x");
  }
  peer_.Reply("GET", "/to-ftp", HttpReply::Redirect("ftp://127.0.0.1/secret"));
  // Redirects to itself, so only the cap of 10 redirects ends the exchange.
  peer_.Reply("GET", "/loop", HttpReply::Redirect("/loop"));
  peer_.Reply("GET", "/unavailable", HttpReply::Status(503));
  const struct {
    std::string url;
    const char* says;
  } cases[] = {
      {secure.Url("/"), "ConnectionFailed: SSL certificate problem"},
      {peer_.Url("/to-ftp"), "BadUrl: Protocol \"ftp\""},
      {peer_.Url("/loop"), "Other: Maximum (10) redirects followed"},
      {peer_.Url("/unavailable"), "status 503"},
      {nobodyListening, "ConnectionFailed: Failed to connect"},
  };
  for (const auto& c : cases) {
    const auto text = Exchange(HttpRequest::Get(c.url)).FailureText();
    // A substring search, since the library's own wording goes on after the part given here.
    EXPECT_NE(text.find(c.says), std::string::npos) << c.url << ": " << text;
  }
  // Compared whole, unlike the cases above, so any trace of the query would fail it. No reply is
  // scripted for this path, and the peer answers 404.
  EXPECT_EQ(Exchange(HttpRequest::Get(peer_.Url("/missing?key=s3cr3t"))).FailureText(), "status 404");
}

TEST_F(HttpLimitsTest, ARefusedAddressKeepsItsQueryOutOfTheMessage) {
  const auto result = Exchange(HttpRequest::Get("gopher://127.0.0.1/?key=s3cr3t"));
  EXPECT_EQ(result.error, HttpErrorKind::BadUrl);
  EXPECT_EQ(result.FailureText().find("s3cr3t"), std::string::npos) << result.FailureText();
}

}  // namespace
}  // namespace Engine
