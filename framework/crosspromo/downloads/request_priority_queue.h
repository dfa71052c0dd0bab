#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/crosspromo/downloads/asset_request.h"

namespace Velmora::CrossPromo {

// Requests waiting for a download slot: the lowest priority first, equal priorities in the order they
// were added (a changed priority keeps the request's place among equals).
class RequestPriorityQueue {
 public:
  void Add(std::shared_ptr<AssetRequest> request, double priority);
  // The first request, taken out; null when none waits.
  std::shared_ptr<AssetRequest> PopFirst();
  bool Contains(const std::string& remoteUrl) const { return byUrl_.contains(remoteUrl); }
  std::optional<double> Priority(const std::string& remoteUrl) const;
  void SetPriority(const std::string& remoteUrl, double priority);
  std::size_t Count() const { return byUrl_.size(); }
  // Takes every waiting request out, in queue order.
  std::vector<std::shared_ptr<AssetRequest>> Clear();

 private:
  using Key = std::pair<double, std::uint64_t>;

  std::map<Key, std::shared_ptr<AssetRequest>> ordered_;
  std::map<std::string, Key> byUrl_;
  std::uint64_t added_ = 0;
};

}  // namespace Velmora::CrossPromo
