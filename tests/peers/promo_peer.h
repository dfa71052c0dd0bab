#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/peers/http_peer.h"
#include "tools/promo_server/promo_server_core.h"

namespace TestPeers {

// The local promotional-ad server on 127.0.0.1 for a test: the tool's core behind an HttpPeer, so the
// queue's answers can be scripted one request after another, and every request is recorded.
class PromoPeer {
 public:
  // What the next queue request gets.
  enum class QueueAnswer {
    Good,            // the core's reply for the asked units
    NoContent,       // 204
    EmptyQueues,     // 200 with every asked unit's list empty
    OtherAppId,      // the core's reply, for another app
    ServerError,     // 500
    BadRequest,      // 400 with a message
    Slow,            // the core's reply after SetSlowDelay (2 s unless set)
    Dropped,         // the connection closes without an answer
    NotAnObject,     // 200 with a JSON text that holds no object
    WithoutAdUnits,  // 200 with an object that has no "ad_units"
  };

  // The committed sample creatives unless told otherwise.
  explicit PromoPeer(std::filesystem::path creatives = PROMO_SERVER_CREATIVES_DIR);
  ~PromoPeer();
  PromoPeer(const PromoPeer&) = delete;
  PromoPeer& operator=(const PromoPeer&) = delete;

  // "http://127.0.0.1:<port>/".
  std::string ServiceUrl() const { return http_.Url("/"); }
  std::string Url(const std::string& path) const { return http_.Url(path); }
  std::string CreativeUrl(const std::string& file) const { return http_.Url(std::string("/creatives/") + file); }

  // Requests take the answers in order; the last one repeats. Good until told otherwise.
  void ScriptQueue(std::vector<QueueAnswer> answers);
  void SetSlowDelay(std::chrono::milliseconds delay);
  // Every event request gets this answer instead of the core's.
  void ScriptEvents(HttpReply reply);

  std::vector<nlohmann::json> QueueBodies() const;
  std::vector<nlohmann::json> EventBodies() const;
  std::size_t RequestsTo(const std::string& path) const { return http_.RequestsTo(path).size(); }

  HttpPeer& Http() { return http_; }
  const PromoServer::PromoServerCore& Core() const { return *core_; }
  const PromoServer::Catalogue& Catalogue() const { return core_->GetCatalogue(); }

 private:
  HttpReply AnswerQueue(const RecordedRequest& request);
  HttpReply FromCore(const RecordedRequest& request);

  std::unique_ptr<PromoServer::PromoServerCore> core_;
  mutable std::mutex mutex_;
  std::vector<QueueAnswer> queueAnswers_{QueueAnswer::Good};
  std::size_t queueRequests_ = 0;
  std::chrono::milliseconds slowDelay_{2000};
  std::optional<HttpReply> eventReply_;
  // Last, so it stops (and its handlers end) before anything they use goes.
  HttpPeer http_;
};

}  // namespace TestPeers
