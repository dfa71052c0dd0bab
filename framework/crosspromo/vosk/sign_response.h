/*
 * Fills the signature interface with fixed empty answers: the four optionals are never assigned,
 * so the text getters return references to empty values and the numeric ones return a constant.
 */
#pragma once

#include <optional>
#include <string>

#include "framework/crosspromo/i_ad_signature.h"

namespace Velmora::CrossPromo::Vosk {

// The signature answer of a server that signs nothing: every text none, every number 0.
class SignResponse : public IAdSignature {
 public:
  const std::optional<std::string>& Signature() const override { return signature_; }
  const std::optional<std::string>& Nonce() const override { return nonce_; }
  std::int64_t Timestamp() const override { return 0; }
  std::uint16_t CampaignId() const override { return 0; }
  const std::optional<std::string>& PromotedAppId() const override { return promotedAppId_; }
  const std::optional<std::string>& PromotingAppId() const override { return promotingAppId_; }

 private:
  // Held as members because the getters return references, which stay valid only as long as this
  // object lives.
  std::optional<std::string> signature_;
  std::optional<std::string> nonce_;
  std::optional<std::string> promotedAppId_;
  std::optional<std::string> promotingAppId_;
};

}  // namespace Velmora::CrossPromo::Vosk
