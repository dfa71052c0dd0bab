#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Velmora::CrossPromo {

struct AdData;

// One remote creative address and the ads that wait for its file.
struct AssetRequest {
  std::string remoteUrl;
  // The downloaded file; empty until the download succeeded.
  std::string localUrl;
  // A creative rather than a host page; taken from the first request.
  bool isContent = false;
  // Left the waiting queue; never cleared.
  bool isBeingDownloaded = false;
  // The download ended without a file: the address is not tried again in this run.
  bool failed = false;
  std::vector<std::weak_ptr<AdData>> elements;
};

}  // namespace Velmora::CrossPromo
