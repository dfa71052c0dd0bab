/*
 * Puts the promotional server's core behind an HttpPeer, so a test talks to it over real HTTP.
 * Construction loads the catalogue, creates the core and then registers the queue, event, file,
 * click and impression paths. Most replies come straight from the core; queue requests first take
 * a step from a script that may replace, alter or delay the core's reply, and a scripted event
 * reply bypasses the core. The scripts sit behind the class's mutex because handlers run on the
 * peer's threads.
 */
#include "tests/peers/promo_peer.h"

#include <stdexcept>

namespace TestPeers {

namespace {

// The delay, hold and drop settings keep their defaults, so a core reply is sent at once and
// whole.
HttpReply ToReply(const PromoServer::Response& response) {
  HttpReply reply;
  reply.status = response.status;
  reply.body = response.body;
  reply.contentType = response.contentType;
  reply.headers = response.headers;
  return reply;
}

// Parsing without exceptions turns a malformed body into a discarded value instead of skipping it,
// so index n still belongs to request n.
std::vector<nlohmann::json> Bodies(const std::vector<RecordedRequest>& requests) {
  std::vector<nlohmann::json> bodies;
  for (const auto& request : requests) bodies.push_back(nlohmann::json::parse(request.body, nullptr, false));
  return bodies;
}

}  // namespace

PromoPeer::PromoPeer(std::filesystem::path creatives) {
  std::string error;
  auto catalogue = PromoServer::Catalogue::Load(creatives, error);
  if (!catalogue) throw std::runtime_error("PromoPeer: " + error);
  // The core must exist before the handlers below are registered, since the HTTP server is already
  // running and they use it directly.
  core_ = std::make_unique<PromoServer::PromoServerCore>(std::move(*catalogue));
  http_.Respond("POST", PromoServer::PromoServerCore::kQueuePath, [this](const RecordedRequest& request) { return AnswerQueue(request); });
  http_.Respond("POST", PromoServer::PromoServerCore::kEventPath, [this](const RecordedRequest& request) {
    {
      std::lock_guard lock(mutex_);
      // A copy is returned, made under the lock, so ScriptEvents may replace the reply while this
      // one is being sent.
      if (eventReply_) return *eventReply_;
    }
    return FromCore(request);
  });
  const auto fromCore = [this](const RecordedRequest& request) { return FromCore(request); };
  // Every file of the folder, as the tool serves it: the banners' host page is named by the game's
  // configuration, not by the catalogue.
  for (const auto& entry : std::filesystem::directory_iterator(Catalogue().folder)) {
    if (!entry.is_regular_file()) continue;
    http_.Respond("GET", std::string(PromoServer::PromoServerCore::kCreativesPrefix) + entry.path().filename().string(), fromCore);
  }
  for (const auto& app : Catalogue().apps) {
    http_.Respond("GET", std::string(PromoServer::PromoServerCore::kClickPrefix) + app.appId, fromCore);
    http_.Respond("GET", std::string(PromoServer::PromoServerCore::kImpressionPrefix) + app.appId, fromCore);
  }
}

PromoPeer::~PromoPeer() = default;

void PromoPeer::ScriptQueue(std::vector<QueueAnswer> answers) {
  std::lock_guard lock(mutex_);
  // An empty script becomes a single Good, which keeps the list non-empty for the index in
  // AnswerQueue.
  queueAnswers_ = answers.empty() ? std::vector<QueueAnswer>{QueueAnswer::Good} : std::move(answers);
  // Starts the new script at its first answer, whatever was served before.
  queueRequests_ = 0;
}

void PromoPeer::SetSlowDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  slowDelay_ = delay;
}

void PromoPeer::ScriptEvents(HttpReply reply) {
  std::lock_guard lock(mutex_);
  eventReply_ = std::move(reply);
}

HttpReply PromoPeer::FromCore(const RecordedRequest& request) {
  // Addresses in the reply lead back to this peer, as the tool's lead back to the tool.
  std::string base = http_.Url("/");
  base.pop_back();
  return ToReply(core_->Handle({request.method, request.path, request.body}, base));
}

// Takes the script step and the delay together under the lock, then builds the reply without it,
// so one slow answer does not block other requests.
HttpReply PromoPeer::AnswerQueue(const RecordedRequest& request) {
  QueueAnswer answer;
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(mutex_);
    // For {ServerError, Good}, request 0 fails, request 1 succeeds and every later one repeats
    // Good.
    answer = queueAnswers_[std::min(queueRequests_, queueAnswers_.size() - 1)];
    ++queueRequests_;
    delay = slowDelay_;
  }
  switch (answer) {
    case QueueAnswer::Good:
      return FromCore(request);
    case QueueAnswer::NoContent:
      return HttpReply::Status(204);
    case QueueAnswer::EmptyQueues:
    case QueueAnswer::OtherAppId: {
      // Both cases start from a real core reply and change one part of the JSON; status and
      // headers stay the core's.
      HttpReply reply = FromCore(request);
      auto json = nlohmann::json::parse(reply.body, nullptr, false);
      if (json.is_object() && answer == QueueAnswer::OtherAppId) json["app"] = "com.velmora.someothergame";
      if (json.is_object() && answer == QueueAnswer::EmptyQueues && json.contains("ad_units")) {
        // `list` refers into the document, so each unit keeps its key and loses only its entries.
        for (auto& [unit, list] : json["ad_units"].items()) list = nlohmann::json::array();
      }
      reply.body = json.dump();
      return reply;
    }
    case QueueAnswer::ServerError:
      return HttpReply::Json(R"({"error":"the queue is being rebuilt"})", 500);
    case QueueAnswer::BadRequest:
      return HttpReply::Json(R"({"error":"unknown app"})", 400);
    case QueueAnswer::Slow: {
      HttpReply reply = FromCore(request);
      // The core has already answered; HttpPeer does the waiting, which the peer's stop can cut
      // short.
      reply.delay = delay;
      return reply;
    }
    case QueueAnswer::Dropped:
      return HttpReply::Dropped();
    case QueueAnswer::NotAnObject:
      // Valid JSON with status 200, so a client gets past parsing and meets a string where it
      // expects an object.
      return HttpReply::Json("\"no queue\"");
    case QueueAnswer::WithoutAdUnits:
      return HttpReply::Json(R"({"app":"com.velmora.ropeduel"})");
  }
  return HttpReply::Status(500);
}

std::vector<nlohmann::json> PromoPeer::QueueBodies() const { return Bodies(http_.RequestsTo(PromoServer::PromoServerCore::kQueuePath)); }

std::vector<nlohmann::json> PromoPeer::EventBodies() const { return Bodies(http_.RequestsTo(PromoServer::PromoServerCore::kEventPath)); }

}  // namespace TestPeers
