/*
 * Runs a scripted httplib server on the loopback address, on a thread of its own. A test's calls
 * fill a map of scripts keyed by method and path, while the server's threads record a request,
 * look up its reply and then send it, delay it, hold it or cut it off. Both sides meet in one
 * State, under one mutex, and one condition variable announces new requests, a release and the
 * stop. Construction binds the port before the listening thread starts; destruction wakes the
 * waiting handlers before it stops the server and joins that thread.
 */
#include "tests/peers/http_peer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace TestPeers {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// The largest piece one provider call writes: a body of 20000 bytes goes out as 8192, 8192 and
// 3616.
constexpr std::size_t kChunkBytes = 8 * 1024;
constexpr auto kStartWait = std::chrono::seconds(5);
// An idle kept-alive connection holds a server thread this long; the peer's end waits for it.
constexpr time_t kKeepAliveSeconds = 1;

// The casts to unsigned char matter: std::tolower is undefined for a negative char, which a byte
// above 127 may be.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Builds the lookup key for both scripting and answering, so "get" and "/a" give "GET /a" on
// either side. The path keeps its case and must match exactly.
std::string Key(std::string_view method, std::string_view path) {
  std::string key(method);
  for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  key += ' ';
  key += path;
  return key;
}

// Closes the connection a request came on without answering. The server keeps the socket to itself,
// so it is found among the process's descriptors by its two ports; the serving thread (the caller)
// does not close it before the handler returns, so the descriptor cannot be reused meanwhile.
void DropConnection(const httplib::Request& request) {
  // With the error code, a folder that cannot be opened gives an empty loop rather than an
  // exception inside a handler.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    sockaddr_in local{}, peer{};
    socklen_t localSize = sizeof(local), peerSize = sizeof(peer);
    // Plain files and pipes fail here, as they are not sockets.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET) continue;
    // The listening socket shares the local port but has no peer, so it is passed over here.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    // Both ports must match in this order, since a client in the same process holds the other end
    // with the ports swapped: for server port 40000 and client port 51000, only the 40000-to-51000
    // end is ours.
    if (ntohs(local.sin_port) == request.local_port && ntohs(peer.sin_port) == request.remote_port) {
      ::shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

// A key and a certificate for 127.0.0.1 that only the peer itself vouches for.
struct SelfSignedIdentity {
  // Both objects are owned here and released by the destructor.
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;

  SelfSignedIdentity() {
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    if (key == nullptr || certificate == nullptr) throw std::runtime_error("HttpPeer: cannot make a TLS identity");
    // The version field counts from zero, so 2 stands for X.509 version 3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid from now for 86400 seconds, one day.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    // This pointer leads into the certificate, so the entry added below changes the subject in
    // place.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kLoopback), -1, -1, 0);
    // Naming the subject as its own issuer is what makes the certificate self-signed.
    X509_set_issuer_name(certificate, name);
    // The signature covers the fields set above, so signing has to come last.
    if (X509_sign(certificate, key, EVP_sha256()) == 0) throw std::runtime_error("HttpPeer: cannot sign the certificate");
  }
  ~SelfSignedIdentity() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

}  // namespace

HttpReply HttpReply::Text(std::string body, int status) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

HttpReply HttpReply::Json(std::string body, int status) {
  HttpReply reply = Text(std::move(body), status);
  reply.contentType = "application/json";
  return reply;
}

HttpReply HttpReply::Redirect(std::string location, int status) {
  HttpReply reply;
  reply.status = status;
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

HttpReply HttpReply::Status(int status) {
  HttpReply reply;
  reply.status = status;
  return reply;
}

// Handle tests for this zero before it calls Send, so the default status of 200 never reaches the
// client.
HttpReply HttpReply::Dropped() {
  HttpReply reply;
  reply.dropAfterBytes = 0;
  return reply;
}

// Returns the first match when a header is repeated. A missing header gives nullopt, while one
// sent without a value gives an empty string.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

struct HttpPeer::State {
  // Holds either a list of replies or a responder, and Answer prefers the responder. `next` counts
  // the requests served and may run past the end of the list.
  struct Script {
    std::vector<HttpReply> replies;
    std::size_t next = 0;
    Responder responder;
  };

  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  // Like the port, set before the listening thread starts and only read after that, so it needs no
  // lock.
  Scheme scheme = Scheme::Http;

  // Guards the scripts, the recorded requests and the two flags below.
  mutable std::mutex mutex;
  // Shared by waiters with different conditions, hence notify_all everywhere: notify_one could
  // wake only a waiter whose condition still fails.
  mutable std::condition_variable changed;
  std::map<std::string, Script> scripts;
  std::vector<RecordedRequest> requests;
  // Never goes back to false, so later holds do not wait either.
  bool released = false;
  bool stopping = false;

  void Handle(const httplib::Request& request, httplib::Response& response);
  HttpReply Answer(const RecordedRequest& recorded);
  // Waits until the peer stops or, when `untilReleased`, until ReleaseHeld(); false once stopping.
  bool Wait(std::optional<std::chrono::milliseconds> limit, bool untilReleased);
  void Send(const HttpReply& reply, httplib::Response& response);
};

// Runs on a server thread. The request is recorded and announced before the reply is chosen, so
// WaitForRequests can return while the answer is still delayed or held.
void HttpPeer::State::Handle(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest recorded;
  recorded.method = request.method;
  recorded.path = request.path;
  // Taken from the raw target, so the query stays percent-encoded: "/a?x=%20" gives "x=%20".
  if (auto mark = request.target.find('?'); mark != std::string::npos) recorded.query = request.target.substr(mark + 1);
  for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
  recorded.body = request.body;

  {
    // The lock ends with this block because Answer takes the same mutex, which is not recursive.
    std::lock_guard lock(mutex);
    requests.push_back(recorded);
  }
  changed.notify_all();
  HttpReply reply = Answer(recorded);

  // ReleaseHeld() does not shorten a delay; only the time running out or the peer's stop ends it.
  if (reply.delay.count() > 0 && !Wait(reply.delay, false)) return;
  // An unset optional does not equal zero, so only an explicit 0 drops the connection here; larger
  // counts are handled in Send.
  if (reply.dropAfterBytes == std::size_t{0}) {
    DropConnection(request);
    return;
  }
  Send(reply, response);
}

HttpReply HttpPeer::State::Answer(const RecordedRequest& recorded) {
  std::unique_lock lock(mutex);
  auto it = scripts.find(Key(recorded.method, recorded.path));
  if (it == scripts.end()) return HttpReply::Text("no script for " + recorded.method + " " + recorded.path, 404);
  Script& script = it->second;
  if (script.responder) {
    // The responder is copied and run without the lock, so it may call the peer's own methods, and
    // another thread may replace the script meanwhile.
    Responder responder = script.responder;
    lock.unlock();
    return responder(recorded);
  }
  // With three replies, requests take indexes 0, 1, 2 and then 2 again. The list is never empty
  // for a script made by ReplySequence, so size() - 1 does not wrap.
  HttpReply reply = script.replies[std::min(script.next, script.replies.size() - 1)];
  ++script.next;
  return reply;
}

// Returns true both after a release and after the limit has run out; callers only learn whether to
// carry on. The condition is checked before sleeping, so a flag set earlier is not missed.
bool HttpPeer::State::Wait(std::optional<std::chrono::milliseconds> limit, bool untilReleased) {
  std::unique_lock lock(mutex);
  auto done = [&] { return stopping || (untilReleased && released); };
  if (limit) {
    changed.wait_for(lock, *limit, done);
  } else {
    changed.wait(lock, done);
  }
  return !stopping;
}

// A plain reply is handed over whole. Holding, cutting off or leaving out the length needs control
// over single writes, so those go through a provider that httplib calls repeatedly with the offset
// reached so far.
void HttpPeer::State::Send(const HttpReply& reply, httplib::Response& response) {
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);

  const bool streamed = reply.holdAfterBytes || reply.dropAfterBytes || reply.withoutLength;
  if (!streamed) {
    response.set_content(reply.body, reply.contentType);
    return;
  }

  // The provider runs after the handler returns, on the same connection thread; it owns a copy of
  // what it sends and reaches the peer through `this`, which outlives every server thread.
  auto body = std::make_shared<const std::string>(reply.body);
  auto holdAt = reply.holdAfterBytes;
  auto dropAt = reply.dropAfterBytes;
  // Shared, because httplib may copy the provider and all copies must agree on whether the hold
  // has happened.
  auto held = std::make_shared<bool>(false);
  auto produce = [this, body, holdAt, dropAt, held](std::size_t offset, httplib::DataSink& sink) {
    std::size_t end = std::min(body->size(), offset + kChunkBytes);
    // Stops a write exactly at the hold point: for 20000 bytes held at 10000, the writes end at
    // 8192, 10000, 18192 and 20000. Once held, the limit must no longer apply, or `end` would stay
    // equal to `offset` and the body would never advance.
    if (holdAt && !*held) end = std::min(end, std::max(offset, *holdAt));
    if (dropAt) end = std::min(end, std::max(offset, *dropAt));
    // Nothing is written when the limit equals the offset. A hold at 0 therefore reaches the wait
    // below without sending any of the body.
    if (end > offset && !sink.write(body->data() + offset, end - offset)) return false;
    // Failing the provider makes the server close the connection with the answer cut short.
    if (dropAt && end >= *dropAt) return false;
    // The drop is tested first, so a drop at or before the hold point ends the answer without
    // waiting.
    if (holdAt && !*held && end >= *holdAt) {
      *held = true;
      if (!Wait(std::nullopt, true)) return false;
    }
    return true;
  };

  if (reply.withoutLength) {
    // A chunked answer has no known end, so sink.done() must finish it once the offset reaches the
    // body's size.
    response.set_chunked_content_provider(reply.contentType, [body, produce](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= body->size()) {
        sink.done();
        return true;
      }
      return produce(offset, sink);
    });
  } else {
    // The full size is announced even when the answer will be cut short, so the client can tell
    // that bytes are missing. httplib stops asking once that many are written.
    response.set_content_provider(body->size(), reply.contentType,
                                  [produce](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    return produce(offset, sink);
                                  });
  }
}

HttpPeer::HttpPeer(Scheme scheme) : state_(std::make_unique<State>()) {
  state_->scheme = scheme;
  if (scheme == Scheme::Https) {
    // Destroyed at the end of this block while the server lives on; the OpenSSL context keeps its
    // own references to the key and the certificate.
    SelfSignedIdentity identity;
    state_->server = std::make_unique<httplib::SSLServer>(identity.certificate, identity.key);
  } else {
    state_->server = std::make_unique<httplib::Server>();
  }
  auto& server = *state_->server;
  if (!server.is_valid()) throw std::runtime_error("HttpPeer: the server could not be set up");
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  // Headers and body go out in separate writes; Nagle would hold the second for the client's delayed ACK.
  server.set_tcp_nodelay(true);
  auto handler = [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
    state->Handle(request, response);
  };
  // One catch-all handler per method leaves the routing to the scripts map, which can change under
  // its lock while the server runs.
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  server.Options(".*", handler);

  // Binding here, before the thread starts, makes the port known and reports a failure to the
  // caller.
  state_->port = server.bind_to_any_port(kLoopback);
  if (state_->port <= 0) throw std::runtime_error("HttpPeer: cannot bind a port on 127.0.0.1");
  // The reference is to the server object on the heap, not to this constructor's local name, so it
  // stays valid after the return.
  state_->thread = std::thread([&server] { server.listen_after_bind(); });

  auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!server.is_running()) {
    server.stop();
    // The thread has to be joined before throwing: the destructor does not run for a failed
    // constructor, and destroying a joinable std::thread ends the process.
    state_->thread.join();
    throw std::runtime_error("HttpPeer: the server did not start");
  }
}

// Handlers in a delay or a hold are woken first. Without that, the join would wait for a held
// answer that nobody releases.
HttpPeer::~HttpPeer() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  state_->server->stop();
  if (state_->thread.joinable()) state_->thread.join();
}

int HttpPeer::Port() const { return state_->port; }

std::string HttpPeer::Url(std::string_view path) const {
  const char* scheme = state_->scheme == Scheme::Https ? "https://" : "http://";
  return scheme + std::string(kLoopback) + ":" + std::to_string(state_->port) + std::string(path);
}

void HttpPeer::Reply(std::string_view method, std::string_view path, HttpReply reply) {
  ReplySequence(method, path, {std::move(reply)});
}

// Replaces the whole script for the key, including its counter, so a new sequence starts at its
// first reply.
void HttpPeer::ReplySequence(std::string_view method, std::string_view path, std::vector<HttpReply> replies) {
  if (replies.empty()) throw std::invalid_argument("HttpPeer: a reply sequence needs at least one reply");
  std::lock_guard lock(state_->mutex);
  state_->scripts[Key(method, path)] = State::Script{std::move(replies), 0, {}};
}

void HttpPeer::Respond(std::string_view method, std::string_view path, Responder responder) {
  std::lock_guard lock(state_->mutex);
  state_->scripts[Key(method, path)] = State::Script{{}, 0, std::move(responder)};
}

void HttpPeer::ReleaseHeld() {
  {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
  }
  state_->changed.notify_all();
}

// Returns a copy in the order of recording; requests arriving later do not change it.
std::vector<RecordedRequest> HttpPeer::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

// Compares the path alone, so requests of different methods and with different queries all match.
std::vector<RecordedRequest> HttpPeer::RequestsTo(std::string_view path) const {
  std::lock_guard lock(state_->mutex);
  std::vector<RecordedRequest> matching;
  for (const auto& request : state_->requests) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

std::size_t HttpPeer::RequestCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests.size();
}

// Counts from the peer's construction, not from this call: after two earlier requests, waiting for
// one more means passing 3.
bool HttpPeer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

}  // namespace TestPeers
