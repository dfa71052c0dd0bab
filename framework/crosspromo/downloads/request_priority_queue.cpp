/*
 * Keeps two maps in step: ordered_ sorts the requests by priority and then by an add counter, and
 * byUrl_ gives the key of an address. Changes go to both, so an address is found without a scan.
 */
#include "framework/crosspromo/downloads/request_priority_queue.h"

namespace Velmora::CrossPromo {

void RequestPriorityQueue::Add(std::shared_ptr<AssetRequest> request, double priority) {
  // A duplicate keeps the priority it already has.
  if (!request || Contains(request->remoteUrl)) return;
  const Key key{priority, added_++};
  byUrl_[request->remoteUrl] = key;
  ordered_.emplace(key, std::move(request));
}

std::shared_ptr<AssetRequest> RequestPriorityQueue::PopFirst() {
  if (ordered_.empty()) return nullptr;
  auto first = ordered_.begin();
  // Moved out before the erase, because its address is still needed to clean byUrl_.
  auto request = std::move(first->second);
  ordered_.erase(first);
  byUrl_.erase(request->remoteUrl);
  return request;
}

std::optional<double> RequestPriorityQueue::Priority(const std::string& remoteUrl) const {
  const auto found = byUrl_.find(remoteUrl);
  if (found == byUrl_.end()) return std::nullopt;
  return found->second.first;
}

void RequestPriorityQueue::SetPriority(const std::string& remoteUrl, double priority) {
  const auto found = byUrl_.find(remoteUrl);
  if (found == byUrl_.end()) return;
  // The counter half of the key stays, so keys remain unique: (2, 1) set to priority 1 becomes (1,
  // 1) and passes (2, 0).
  auto node = ordered_.extract(found->second);
  node.key().first = priority;
  found->second = node.key();
  ordered_.insert(std::move(node));
}

std::vector<std::shared_ptr<AssetRequest>> RequestPriorityQueue::Clear() {
  std::vector<std::shared_ptr<AssetRequest>> waiting;
  for (auto& [key, request] : ordered_) waiting.push_back(std::move(request));
  ordered_.clear();
  byUrl_.clear();
  return waiting;
}

}  // namespace Velmora::CrossPromo
