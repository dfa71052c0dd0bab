/*
 * Forwards the Analytics consent answer to a caller's switch. Start ends the previous watch,
 * delivers the present answer from inside the call, then subscribes; later changes pass the kind
 * filter and reach the same Pass.
 */
#include "framework/firebase/analytics_consent_watch.h"

#include "framework/core/core.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::Firebase {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

void AnalyticsConsentWatch::Start(Switch onAnswer) { Start(Core::GetService<Privacy::IConsentService>(), std::move(onAnswer)); }

void AnalyticsConsentWatch::Start(const std::shared_ptr<Privacy::IConsentService>& consent, Switch onAnswer) {
  // Runs before the null check, so a Start without a service still ends the earlier watch.
  Stop();
  if (!consent) return;
  consent_ = consent;
  onAnswer_ = std::move(onAnswer);
  Pass(consent_->GetConsentStatus(ConsentType::Analytics));
  // Subscribed whatever the answer now is: a player who withdraws consent later must reach the plug-in.
  subscription_ = consent_->ConsentStatusChanged().Connect(
      [this](ConsentType kind, ConsentStatus status) { OnConsentStatusChanged(kind, status); });
}

void AnalyticsConsentWatch::Stop() {
  // The subscription goes first, while the service that keeps its event alive is still held.
  subscription_.Disconnect();
  consent_.reset();
  onAnswer_ = nullptr;
}

void AnalyticsConsentWatch::Pass(ConsentStatus status) const {
  if (!onAnswer_) return;
  if (status == ConsentStatus::Granted) onAnswer_(true);
  if (status == ConsentStatus::Denied) onAnswer_(false);
}

void AnalyticsConsentWatch::OnConsentStatusChanged(ConsentType kind, ConsentStatus status) const {
  if (kind != ConsentType::Analytics) return;
  Pass(status);
}

}  // namespace Velmora::Firebase
