#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Velmora::CrossPromo {

// An ad-network attribution signature of another platform; nothing asks for one here.
class IAdSignature {
 public:
  virtual ~IAdSignature() = default;
  virtual const std::optional<std::string>& Signature() const = 0;
  virtual const std::optional<std::string>& Nonce() const = 0;
  virtual std::int64_t Timestamp() const = 0;
  virtual std::uint16_t CampaignId() const = 0;
  virtual const std::optional<std::string>& PromotedAppId() const = 0;
  virtual const std::optional<std::string>& PromotingAppId() const = 0;
};

}  // namespace Velmora::CrossPromo
