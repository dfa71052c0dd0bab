#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/privacy/consent_config_node.h"
#include "framework/privacy/consent_status_controller.h"
#include "framework/privacy/i_consent_service.h"
#include "framework/privacy/i_consent_view.h"

namespace Velmora {
class TypeInfo;
}

namespace Velmora::Privacy {

// Keeps the player's consent answers, asks for missing ones through the configured views, one
// after another in priority order, and announces every change.
class ConsentService final : public CoreService, public IConsentService {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.ConsentService";
  // Asking order: the advertising identifier comes last, after the age question.
  static constexpr std::array<ConsentType, 5> ConsentPriority = {
      ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling, ConsentType::Over16YearsOld,
      ConsentType::AdvertisingIdentifier};

  ::Engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return consentStatusChanged_; }
  ConsentStatus GetConsentStatus(ConsentType consentType) const override;
  void SetConsentStatus(ConsentType consentTypes, ConsentStatus status) override;
  ::Engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentTypes) override;
  ::Engine::Task<ConsentViewResult> OpenConsentManagementAsync() override;
  void ReloadStatuses(const std::map<ConsentType, ConsentStatus>& before) override;

  ConsentType SupportedConsentTypes() const { return supportedConsentTypes_; }
  // The automatic ask started by Initialize; done at once when none was started.
  const ::Engine::Task<ConsentViewResult>& AutomaticAsk() const { return automaticAsk_; }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  struct ConsentViewInfo {
    const TypeInfo* consentViewType = nullptr;
    ConsentType consentType = ConsentType::None;
  };
  struct Ask;

  void BuildViews();
  std::shared_ptr<ConsentViewInfo> FindViewInfo(const std::string& typeName);
  void AskForConsentAutomatically();
  std::map<ConsentType, ConsentStatus> RecordStatuses() const;
  void ShowNextView(std::shared_ptr<Ask> ask);
  void ApplyConsentStatusChange(const std::vector<ConsentState>& states,
                                const std::map<ConsentType, ConsentStatus>& before);
  void OnControllerConsentStatusChanged(ConsentType consentType, ConsentStatus status);
  void ReleaseShownView(const IConsentView* view);

  std::shared_ptr<ConsentConfigNode> configNode_;
  std::unique_ptr<ConsentStatusController> consentStatusController_;
  ::Engine::Connection controllerSubscription_;
  std::map<std::string, std::shared_ptr<ConsentViewInfo>> viewsByName_;
  std::vector<std::shared_ptr<ConsentViewInfo>> consentViewsInfo_;
  std::shared_ptr<ConsentViewInfo> consentConfigurationView_;
  ConsentType supportedConsentTypes_ = ConsentType::None;
  ::Engine::Event<ConsentType, ConsentStatus> consentStatusChanged_;
  ::Engine::Task<ConsentViewResult> automaticAsk_ = ::Engine::Task<ConsentViewResult>::FromResult(ConsentViewResult());
  // Views on screen, kept until they answer. The service holds them rather than their own
  // continuations: a view that never answers would otherwise keep itself alive through its task.
  std::vector<std::shared_ptr<IConsentView>> shownViews_;
  // Pending work checks it, so an ask that outlives the service does not touch it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::Privacy
