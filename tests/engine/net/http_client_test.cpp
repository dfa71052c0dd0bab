/*
 * Runs the real client against a local peer and checks both ends: the HttpResult handed to the
 * caller and the requests the peer recorded. Tests script replies on the peer and then send, often
 * through Exchange, which pumps the main-thread queue until the outcome is there. Those concerned
 * with threads, cancelling or the moment of delivery call Send themselves and work the queue by
 * hand. Parameterised suites cover body sizes, redirects and failures. Whether a request is
 * answered, refused, failed or cancelled, its outcome reaches the completion handler through that
 * same queue.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "tests/engine/net/http_client_fixture.h"

namespace Engine {
namespace {

using TestPeers::HttpReply;
using namespace std::chrono_literals;

using HttpClientTest = HttpClientFixture;

TEST_F(HttpClientTest, GetCarriesRequestHeadersOutAndResponseHeadersBack) {
  HttpReply reply = HttpReply::Text("hello");
  // Set-Cookie appears twice to check that repeated fields survive as separate values.
  reply.headers = {{"X-Server", "peer"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}};
  peer_.Reply("GET", "/hello", reply);

  HttpRequest request = HttpRequest::Get(peer_.Url("/hello?x=1"));
  request.headers.Add("X-Token", "secret");
  HttpResult result = Exchange(request);

  ASSERT_TRUE(result.Ok()) << result.errorMessage;
  EXPECT_EQ(result.statusCode, 200);
  EXPECT_EQ(result.body, "hello");
  // Lookup ignores case: the peer sent X-Server.
  EXPECT_EQ(result.headers.Get("x-server"), "peer");
  // Both values must come back, in the order sent. Keeping one value per name would lose a cookie.
  EXPECT_EQ(result.headers.GetAll("set-cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(result.headers.Get("content-type"), "text/plain");
  // Counts the five body bytes only, not the headers.
  EXPECT_EQ(result.bytesReceived, 5u);

  auto requests = peer_.Requests();
  // The checks below index the first request, so the test must stop here if there is none.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/hello");
  EXPECT_EQ(requests[0].query, "x=1");
  EXPECT_EQ(requests[0].Header("x-token"), "secret");
}

class HttpPostTest : public HttpClientFixture, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(HttpPostTest, PostDeliversTheBodyAndItsTypeIntact) {
  // The peer echoes the number of body bytes it received, so the length is confirmed from the far
  // end as well as by the recorded request. The 201 shows that success is not tied to 200.
  peer_.Respond("POST", "/api/event", [](const TestPeers::RecordedRequest& request) {
    return HttpReply::Json("{\"echo\":" + std::to_string(request.body.size()) + "}", 201);
  });
  // Small sizes take a prefix of a JSON text that is 21 characters long, so the parameter 22
  // yields all of it. That is why the checks use body.size() and not the parameter. Large sizes
  // use the varying pattern, which exposes lost or repeated chunks.
  const std::string body = GetParam() < 64 ? std::string("{\"kind\":\"impression\"}").substr(0, GetParam())
                                           : Pattern(GetParam());

  HttpResult result = Exchange(HttpRequest::Post(peer_.Url("/api/event"), body, "application/json"));

  ASSERT_TRUE(result.Ok()) << result.errorMessage;
  EXPECT_EQ(result.statusCode, 201);
  EXPECT_EQ(result.body, "{\"echo\":" + std::to_string(body.size()) + "}");
  auto requests = peer_.RequestsTo("/api/event");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].body, body);
}

// Empty, a small JSON record, and one large enough that a client waiting for "100 Continue" would stall.
INSTANTIATE_TEST_SUITE_P(BodySizes, HttpPostTest, ::testing::Values(0u, 22u, 300u * 1024u));

TEST_F(HttpClientTest, StatusCodesAreReportedAsAnswersAndOnlyTwoHundredsAreOk) {
  const int statuses[] = {200, 201, 204, 301, 302, 304, 400, 401, 403, 404, 418, 500, 502, 503};
  for (int status : statuses) {
    const std::string path = "/status/" + std::to_string(status);
    peer_.Reply("GET", path, HttpReply::Status(status));
    HttpRequest request = HttpRequest::Get(peer_.Url(path));
    // Turned off so that 301 and 302 are reported as they are and not acted on.
    request.followRedirects = false;
    HttpResult result = Exchange(request);
    SCOPED_TRACE(status);
    // The error tells whether the exchange completed, not whether the server was content: a 404
    // has no error and counts as answered, yet is not Ok.
    EXPECT_EQ(result.error, HttpErrorKind::None) << result.errorMessage;
    EXPECT_TRUE(result.Answered());
    EXPECT_EQ(result.statusCode, status);
    EXPECT_EQ(result.Ok(), status >= 200 && status < 300);
  }
}

struct RedirectCase {
  const char* name;
  bool follow;
  int maxRedirects;
  const char* start;
  HttpErrorKind error;
  int status;
  const char* body;
};
// GoogleTest finds this overload through the argument's namespace. Without it, failure messages
// would show the struct as raw bytes.
void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class HttpRedirectTest : public HttpClientFixture, public ::testing::WithParamInterface<RedirectCase> {
 protected:
  void SetUp() override {
    // The base step marks the main thread, empties its queue and creates the folder, and it does
    // not run by itself once overridden.
    HttpClientFixture::SetUp();
    peer_.Reply("GET", "/old", HttpReply::Redirect("/new", 301));
    peer_.Reply("GET", "/new", HttpReply::Text("arrived"));
    // Reaching the end of this chain takes two redirects: a limit of 2 arrives at "far", while a
    // limit of 1 stops with the 307 from the second hop.
    peer_.Reply("GET", "/hop1", HttpReply::Redirect("/hop2"));
    peer_.Reply("GET", "/hop2", HttpReply::Redirect("/hop3", 307));
    peer_.Reply("GET", "/hop3", HttpReply::Text("far"));
    // These two targets leave HTTP. The client must refuse them even though it is following
    // redirects and is well within the limit.
    peer_.Reply("GET", "/to-file", HttpReply::Redirect("file:///etc/passwd"));
    peer_.Reply("GET", "/to-ftp", HttpReply::Redirect("ftp://127.0.0.1/secret"));
  }
};

TEST_P(HttpRedirectTest, RedirectsAreFollowedOnlyWhenAskedWithinTheLimitAndOnlyToHttp) {
  const RedirectCase& c = GetParam();
  HttpRequest request = HttpRequest::Get(peer_.Url(c.start));
  request.followRedirects = c.follow;
  request.maxRedirects = c.maxRedirects;

  HttpResult result = Exchange(request);

  EXPECT_EQ(result.error, c.error) << result.errorMessage;
  // When following fails, the status is that of the last answer received, such as 302 for a
  // refused target.
  EXPECT_EQ(result.statusCode, c.status);
  if (c.error == HttpErrorKind::None) {
    EXPECT_EQ(result.body, c.body);
  }
  // A caller that does not follow needs the Location field to decide for itself, and the peer must
  // have seen no second request.
  if (!c.follow) {
    EXPECT_TRUE(result.headers.Contains("location"));
    EXPECT_EQ(peer_.RequestCount(), 1u);
  }
}

// The last argument turns each row's name into the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpRedirectTest,
    ::testing::Values(RedirectCase{"Followed", true, 10, "/old", HttpErrorKind::None, 200, "arrived"},
                      RedirectCase{"NotFollowed", false, 10, "/old", HttpErrorKind::None, 301, ""},
                      RedirectCase{"ChainWithinLimit", true, 2, "/hop1", HttpErrorKind::None, 200, "far"},
                      RedirectCase{"ChainBeyondLimit", true, 1, "/hop1", HttpErrorKind::Other, 307, ""},
                      RedirectCase{"ToFileRefused", true, 10, "/to-file", HttpErrorKind::BadUrl, 302, ""},
                      RedirectCase{"ToFtpRefused", true, 10, "/to-ftp", HttpErrorKind::BadUrl, 302, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, AFollowedRedirectReportsTheFinalAnswerOnly) {
  HttpReply moved = HttpReply::Redirect("/new");
  // Marks the first answer. Finding this field in the result would mean that the headers of both
  // answers were mixed.
  moved.headers.emplace_back("X-Hop", "first");
  peer_.Reply("GET", "/old", moved);
  peer_.Reply("GET", "/new", HttpReply::Text("arrived"));

  HttpResult result = Exchange(HttpRequest::Get(peer_.Url("/old")));

  ASSERT_TRUE(result.Ok()) << result.errorMessage;
  EXPECT_EQ(result.redirectCount, 1);
  EXPECT_EQ(result.effectiveUrl, peer_.Url("/new"));
  EXPECT_FALSE(result.headers.Contains("X-Hop"));
  EXPECT_FALSE(result.headers.Contains("Location"));
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreAttemptedAndRefusalsArriveLikeAnswers) {
  const std::string refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/file", "gopher://127.0.0.1/",
                                 "dict://127.0.0.1:11211/stats", "not an address", ""};
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    bool called = false;
    HttpResult result;
    // Send is called directly because Exchange pumps at once and would hide a handler that ran
    // inside Send itself.
    client_.Send(HttpRequest::Get(url), [&](const HttpResult& r) {
      called = true;
      result = r;
    });
    EXPECT_FALSE(called) << "a refusal must also wait for the main-thread queue";
    ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return called; }));
    EXPECT_EQ(result.error, HttpErrorKind::BadUrl);
    EXPECT_FALSE(result.errorMessage.empty());
    // No server answered, so there is no status to report.
    EXPECT_EQ(result.statusCode, 0);
  }
  EXPECT_EQ(peer_.RequestCount(), 0u);

  peer_.Reply("GET", "/ok", HttpReply::Text("ok"));
  std::string upper = peer_.Url("/ok");
  // Replaces just the four letters of the scheme and leaves host, port and path as they were.
  upper.replace(0, 4, "HTTP");
  EXPECT_TRUE(Exchange(HttpRequest::Get(upper)).Ok()) << "scheme names ignore case";
}

TEST_F(HttpClientTest, HeaderFieldsThatWouldSplitTheRequestAreRefused) {
  // A line break in a value would start a new header line, and a space or colon would break up a
  // name. The explicit length of 3 keeps the zero byte inside the string, which would otherwise
  // end after the a.
  const HttpHeaders::Field unsafe[] = {{"X-Evil", "a\r\nX-Injected: 1"}, {"X-Evil", std::string("a\0b", 3)},
                                       {"Bad Name", "v"}, {"Bad:Name", "v"}, {"", "v"}};
  for (const auto& field : unsafe) {
    SCOPED_TRACE(field.name);
    HttpRequest request = HttpRequest::Get(peer_.Url("/x"));
    request.headers.Add(field.name, field.value);
    HttpResult result = Exchange(request);
    EXPECT_EQ(result.error, HttpErrorKind::Other);
    EXPECT_FALSE(result.errorMessage.empty());
  }
  // The refusal comes before anything is sent, so the peer has no request on record.
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

struct FailureCase {
  const char* name;
  HttpReply reply;
  // Each timeout row sets just one of the two limits, so a timeout there can only come from that
  // one.
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<std::chrono::milliseconds> stallTimeout;
  HttpErrorKind error;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

HttpReply Delayed(std::chrono::milliseconds delay) {
  HttpReply reply = HttpReply::Text("late");
  reply.delay = delay;
  return reply;
}

// With 1000 of 4000 bytes the body begins and then falls silent, so one of the client's own limits
// has to end the exchange.
HttpReply HeldAfter(std::size_t bytes, std::size_t size) {
  HttpReply reply = HttpReply::Text(std::string(size, 'x'));
  reply.holdAfterBytes = bytes;
  return reply;
}

// Here the connection ends instead of going quiet, so the client has to notice without any time
// limit being set.
HttpReply DroppedAfter(std::size_t bytes, std::size_t size) {
  HttpReply reply = HttpReply::Text(std::string(size, 'x'));
  reply.dropAfterBytes = bytes;
  return reply;
}

class HttpFailureTest : public HttpClientFixture, public ::testing::WithParamInterface<FailureCase> {};

// The peer's waits outlast any test: they end when the peer does, so nothing here races a clock.
TEST_P(HttpFailureTest, AnExchangeThatCannotFinishEndsWithItsKind) {
  const FailureCase& c = GetParam();
  peer_.Reply("GET", "/slow", c.reply);
  HttpRequest request = HttpRequest::Get(peer_.Url("/slow"));
  request.timeout = c.timeout;
  request.stallTimeout = c.stallTimeout;

  HttpResult result = Exchange(request);

  EXPECT_EQ(result.error, c.error) << result.errorMessage;
  EXPECT_FALSE(result.errorMessage.empty());
  EXPECT_FALSE(result.Ok());
  // The worker counts a transfer down just after it queues the outcome, so the outcome can be seen
  // a moment before the count drops.
  EXPECT_TRUE(TestPeers::PumpMainThreadUntil([&] { return client_.ActiveTransfers() == 0; }));
}

// The limits of 100 and 150 ms are far below the 60 s delay, so the late reply cannot win. Both
// limits are tried before the answer and in mid body, and both report Timeout; the dropped rows
// run without limits and report a failed connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailureTest,
    ::testing::Values(
        FailureCase{"OverallTimeoutBeforeTheAnswer", Delayed(60s), 100ms, std::nullopt, HttpErrorKind::Timeout},
        FailureCase{"OverallTimeoutMidBody", HeldAfter(1000, 4000), 150ms, std::nullopt, HttpErrorKind::Timeout},
        FailureCase{"StallBeforeTheAnswer", Delayed(60s), std::nullopt, 100ms, HttpErrorKind::Timeout},
        FailureCase{"StallMidBody", HeldAfter(1000, 4000), std::nullopt, 100ms, HttpErrorKind::Timeout},
        FailureCase{"DroppedBeforeTheAnswer", HttpReply::Dropped(), std::nullopt, std::nullopt,
                    HttpErrorKind::ConnectionFailed},
        FailureCase{"DroppedMidBody", DroppedAfter(1000, 4000), std::nullopt, std::nullopt,
                    HttpErrorKind::ConnectionFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, NobodyListeningIsAConnectionFailure) {
  std::string url;
  {
    // This peer supplies a valid local address and is destroyed at the end of the block, which
    // leaves a URL where nothing listens.
    TestPeers::HttpPeer gone;
    url = gone.Url("/x");
  }
  HttpResult result = Exchange(HttpRequest::Get(url));
  EXPECT_EQ(result.error, HttpErrorKind::ConnectionFailed) << result.errorMessage;
  EXPECT_EQ(result.statusCode, 0);
}

TEST_F(HttpClientTest, AnHttpsPeerWithAnUntrustedCertificateIsRefused) {
  TestPeers::HttpPeer secure(TestPeers::HttpPeer::Scheme::Https);
  secure.Reply("GET", "/secret", HttpReply::Text("should not be read"));

  HttpResult result = Exchange(HttpRequest::Get(secure.Url("/secret")));

  EXPECT_EQ(result.error, HttpErrorKind::ConnectionFailed) << result.errorMessage;
  EXPECT_TRUE(result.body.empty());
  // The exchange fails while the secure connection is being set up, before the path or any header
  // goes out, so the peer records no request.
  EXPECT_EQ(secure.RequestCount(), 0u);
}

TEST_F(HttpClientTest, OutcomesArriveOnlyThroughTheMainThreadQueue) {
  HttpReply reply = HttpReply::Text(Pattern(64 * 1024));
  peer_.Reply("GET", "/data", reply);
  // These are atomic because a handler on the wrong thread is the very failure being looked for,
  // and plain variables would then be a data race.
  std::atomic<int> completions{0};
  std::atomic<bool> offMainThread{false};
  client_.Send(
      HttpRequest::Get(peer_.Url("/data")),
      [&](const HttpResult&) {
        if (!IsMainThread()) offMainThread = true;
        ++completions;
      },
      [&](const HttpProgress&) {
        if (!IsMainThread()) offMainThread = true;
      });

  // Without a drain the outcome waits in the queue, however long the exchange has been over.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (client_.ActiveTransfers() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // The outcome is queued before the count drops, so at zero it is already waiting. The completion
  // count of 0 below therefore means undelivered, not unfinished.
  ASSERT_EQ(client_.ActiveTransfers(), 0u);
  EXPECT_EQ(completions.load(), 0);
  // Not compared with exactly 1, since progress reports may be queued as well.
  EXPECT_GT(PendingMainThreadPosts(), 0u);

  DrainMainThreadQueue();
  EXPECT_EQ(completions.load(), 1);
  EXPECT_FALSE(offMainThread.load());
}

TEST_F(HttpClientTest, ASendFromAnotherThreadStillAnswersOnTheMainThread) {
  peer_.Reply("GET", "/time", HttpReply::Text("1700000000"));
  std::optional<HttpResult> result;
  bool onMainThread = false;
  std::thread sender([&] {
    client_.Send(HttpRequest::Get(peer_.Url("/time")), [&](const HttpResult& r) {
      onMainThread = IsMainThread();
      result = r;
    });
  });
  // Joining first ensures that Send has returned before the pump starts. The handler then runs
  // inside the pump on this thread, so the plain variables it writes need no lock.
  sender.join();
  ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(result->body, "1700000000");
}

TEST_F(HttpClientTest, ManyExchangesAtOnceEachGetTheirOwnAnswer) {
  constexpr int kCount = 12;
  for (int i = 0; i < kCount; ++i) {
    HttpReply reply = HttpReply::Text("answer " + std::to_string(i));
    // Delays every third reply, by 0, 15, 30 and 45 ms, so that answers need not finish in the
    // order they were sent.
    if (i % 3 == 0) reply.delay = std::chrono::milliseconds(5 * i);
    peer_.Reply("GET", "/n/" + std::to_string(i), reply);
  }
  std::map<int, std::string> answers;
  for (int i = 0; i < kCount; ++i) {
    // The index is captured by value, since the loop has moved on by the time the handler runs.
    // The map needs no lock because handlers run only while this thread pumps the queue.
    client_.Send(HttpRequest::Get(peer_.Url("/n/" + std::to_string(i))),
                 [&answers, i](const HttpResult& r) { answers[i] = r.body; });
  }
  // Answers are keyed by index, so the size reaches 12 only once every exchange has reported.
  ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return answers.size() == kCount; }));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(answers[i], "answer " + std::to_string(i));
}

TEST_F(HttpClientTest, CancelEndsAWaitingExchangeOnceAndUnknownIdsAreIgnored) {
  peer_.Reply("GET", "/never", Delayed(60s));
  int calls = 0;
  HttpResult result;
  HttpTransferId id = client_.Send(HttpRequest::Get(peer_.Url("/never")), [&](const HttpResult& r) {
    ++calls;
    result = r;
  });
  // Makes sure the request has reached the peer, so the cancel hits an exchange under way and not
  // one still to start.
  ASSERT_TRUE(peer_.WaitForRequests(1));
  client_.Cancel(id);
  // Cancelling again, or with an id that was not handed out here, must neither fail nor produce
  // another outcome.
  client_.Cancel(id);
  client_.Cancel(id + 1000);
  ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return calls > 0; }));
  // Empties the queue after the first outcome, so that a second one would be counted before the
  // check.
  TestPeers::PumpMainThreadUntil([] { return PendingMainThreadPosts() == 0; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result.error, HttpErrorKind::Canceled);
}

TEST_F(HttpClientTest, ReplySequencesAnswerInTurnAndRepeatTheLast) {
  peer_.ReplySequence("POST", "/collect", {HttpReply::Status(503), HttpReply::Status(500), HttpReply::Text("stored")});
  std::vector<int> statuses;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Each call is a single request. The client passes 503 and 500 back as they are and does not
    // retry, so four calls leave exactly four requests at the peer.
    statuses.push_back(Exchange(HttpRequest::Post(peer_.Url("/collect"), "{}", "application/json")).statusCode);
  }
  // Three replies are scripted for four calls, so the final 200 is the last reply used again.
  EXPECT_EQ(statuses, (std::vector<int>{503, 500, 200, 200}));
  EXPECT_EQ(peer_.RequestsTo("/collect").size(), 4u);
}

}  // namespace
}  // namespace Engine
