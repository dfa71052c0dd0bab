#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/net/http_client.h"
#include "engine/routine/routine.h"
#include "framework/crosspromo/i_waterfalls_source.h"
#include "framework/crosspromo/vosk/vosk_config_node.h"
#include "framework/crosspromo/vosk/vosk_exchange.h"
#include "framework/crosspromo/vosk/vosk_records.h"
#include "framework/crosspromo/waterfall_entry.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::CrossPromo::Vosk {

// The promotional-ad server as the service's waterfall source. Once per run, as soon as the
// advertising-identifier consent is known, it asks "api/queue" for the promoted apps and hands each
// unit's part of the reply to that unit's controller, for the placement "default".
//
// The whole flow runs on the main thread: consent changes and answers are moved there first, and
// Deinitialize drops whatever is still on its way.
class VoskWaterfallSource : public IWaterfallsSource {
 public:
  static constexpr const char* kTypeName = "Velmora.CrossPromo.Vosk.VoskWaterfallSource";
  static constexpr const char* kPlacement = "default";
  static constexpr int kAttempts = 3;
  static constexpr double kRetryWaitSeconds = 3.0;
  // Banners wider than this get the large-screen image.
  static constexpr float kLargeBannerWidth = 700.0f;

  VoskWaterfallSource();
  ~VoskWaterfallSource() override;

  void Initialize(AdControllerLookup getAdController) override;
  void Deinitialize() override;
  ::Engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                            AdUnit adUnit,
                                                                            std::uint16_t fidelityType) override;

  // The queue request as it would be sent now.
  QueuePayload BuildPayload() const;
  const std::string& Idfa() const { return idfa_; }

  // The steps of the flow, in order.
  void ProcessConsentStatus(Privacy::ConsentStatus status);
  void ConsentServiceOnConsentStatusChanged(Privacy::ConsentType consentType, Privacy::ConsentStatus status);
  void GetIdfaAndRequestAds();
  void QueryServiceForAds();
  void ProcessQueueResponse(const std::string& text);

 private:
  ::Engine::Routine QueryForAdUnitsQueue(QueuePayload payload, std::uint64_t generation);
  void ProcessBannersResponse(const std::vector<BannerQueueResponseElement>& elements);
  void ProcessEmbeddedSquaresResponse(const std::vector<EmbeddedSquareQueueResponseElement>& elements);
  void ProcessInterstitialsResponse(const std::vector<InterstitialQueueResponseElement>& elements);
  void ProcessRewardedResponse(const std::vector<RewardedQueueResponseElement>& elements);
  void Deliver(AdUnit adUnit, const std::vector<WaterfallEntry>& entries);
  void StopExchange();
  bool IsCurrent(std::uint64_t generation) const { return generation == generation_; }

  AdControllerLookup getAdController_;
  std::shared_ptr<VoskConfigNode> configNode_;
  std::string idfa_ = kZeroIdfa;
  std::optional<std::string> idfv_;
  std::string appId_;
  std::unique_ptr<::Engine::HttpClient> client_;
  ::Engine::Connection consentSubscription_;
  ::Engine::RoutineHandle exchange_;
  // Moves on with every start and shut-down: work of an earlier run finds it changed and stops.
  std::uint64_t generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::CrossPromo::Vosk
