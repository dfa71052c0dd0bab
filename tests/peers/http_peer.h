#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestPeers {

// What the peer answers to one request. The defaults are a plain 200 with an empty text body.
struct HttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;

  // Waits this long before answering. The wait ends early when the peer stops, so a test may script
  // an answer that never comes in time without making its own end wait for it.
  std::chrono::milliseconds delay{0};
  // Sends this many bytes of the body, then waits for ReleaseHeld() (or the peer's end) before the rest.
  std::optional<std::size_t> holdAfterBytes;
  // Closes the connection after this many bytes of the body; 0 closes it before any answer is sent.
  std::optional<std::size_t> dropAfterBytes;
  // Sends the body in chunks without a length, so the client cannot know the total.
  bool withoutLength = false;

  static HttpReply Text(std::string body, int status = 200);
  static HttpReply Json(std::string body, int status = 200);
  static HttpReply Redirect(std::string location, int status = 302);
  static HttpReply Status(int status);
  static HttpReply Dropped();
};

// One request as the peer received it. Header names keep the client's spelling; Header() looks
// them up without regard to case.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // the text after '?', empty when none
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::optional<std::string> Header(std::string_view name) const;
};

// A real HTTP server on 127.0.0.1 on a free port, started by the constructor and stopped by the
// destructor. Answers are scripted per method and path; unscripted requests get 404. Every request is
// recorded before it is answered. Safe to script and read from any thread while requests arrive.
class HttpPeer {
 public:
  using Responder = std::function<HttpReply(const RecordedRequest&)>;

  // Https serves a certificate made up at start, signed by itself for "127.0.0.1": no client that
  // checks certificates may accept it.
  enum class Scheme { Http, Https };

  explicit HttpPeer(Scheme scheme = Scheme::Http);
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>" (or https) followed by `path`, which should start with '/'.
  std::string Url(std::string_view path = "/") const;

  // Every request to method + path gets this answer, replacing an earlier script for it.
  void Reply(std::string_view method, std::string_view path, HttpReply reply);
  // Requests take the answers in order; the last one repeats (three failures, then success).
  void ReplySequence(std::string_view method, std::string_view path, std::vector<HttpReply> replies);
  // The answer is computed from the request, on the peer's thread.
  void Respond(std::string_view method, std::string_view path, Responder responder);

  // Lets every answer waiting at holdAfterBytes go on, and every later one pass without waiting.
  void ReleaseHeld();

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  std::size_t RequestCount() const;
  // Waits until at least `count` requests have arrived; false when `timeout` passed first.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace TestPeers
