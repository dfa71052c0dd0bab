/*
 * Describes the consent, advertising-identifier and advertisements types to the reflection
 * registry, one function per module. Enumerations and configuration nodes get named values and
 * fields, while services, views and storage classes are tied to their bases. Other code then
 * creates objects from these names: ConsentStatusController, for instance, asks the registry for
 * its back end by a type-name string. A class meant to be chosen by name therefore has to be added
 * here under exactly the string that is used to request it.
 */
#include "framework/privacy/privacy_modules.h"

#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/i_data_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/localization/i_localization_service.h"
#include "framework/privacy/advertisements_service.h"
#include "framework/privacy/advertising_id_config_node.h"
#include "framework/privacy/advertising_identifier_consent_view.h"
#include "framework/privacy/android_advertising_id_service.h"
#include "framework/privacy/android_advertising_identifier_status_provider.h"
#include "framework/privacy/consent_config_node.h"
#include "framework/privacy/consent_service.h"
#include "framework/privacy/preferences_consent_status_data.h"
#include "framework/privacy/privacy_policy_view.h"
#include "framework/privacy/privacy_policy_view_config_node.h"

namespace Velmora::Privacy {

// Besides the types, this declares that ConsentService initialises after the metadata, data and
// localization services. The order matters because initialisation may start an automatic ask, and
// PrivacyPolicyView takes its document addresses from the metadata service and its texts from the
// localization service.
void RegisterConsentModule(TypeRegistry& registry) {
  // These names match what ToString prints for each single kind, None and All. A new kind needs an
  // entry here as well as in kSingleConsentTypes, ToString's name table and the All mask.
  registry.Add<ConsentType>("Velmora.Consent.ConsentType")
      .Value("None", ConsentType::None)
      .Value("PrivacyPolicy", ConsentType::PrivacyPolicy)
      .Value("Analytics", ConsentType::Analytics)
      .Value("Profiling", ConsentType::Profiling)
      .Value("AdvertisingIdentifier", ConsentType::AdvertisingIdentifier)
      .Value("Over16YearsOld", ConsentType::Over16YearsOld)
      .Value("All", ConsentType::All);
  registry.Add<ConsentStatus>("Velmora.Consent.ConsentStatus")
      .Value("Unknown", ConsentStatus::Unknown)
      .Value("Granted", ConsentStatus::Granted)
      .Value("Denied", ConsentStatus::Denied);

  // One entry links a consent type to the name of the view that asks for it, with a flag for
  // asking automatically. The view name has to be one registered below with IConsentView as its
  // base.
  registry.Add<ConsentTypeViewConfiguration>("Velmora.Consent.ConsentTypeViewConfiguration")
      .Field("consentType", &ConsentTypeViewConfiguration::consentType)
      .Field("consentViewTypeName", &ConsentTypeViewConfiguration::consentViewTypeName)
      .Field("askForConsentAutomatically", &ConsentTypeViewConfiguration::askForConsentAutomatically);
  // The field strings are separate from the C++ member names, so renaming a member leaves its
  // registered name unchanged. The two type-name fields hold registry names: with
  // consentStatusDataTypeName set to PreferencesConsentStatusData::kTypeName,
  // ConsentStatusController's CreateInstance call yields the preference-backed store.
  registry.Add<ConsentConfigNode>(ConsentConfigNode::kTypeName)
      .Base<ConfigNode>()
      .Field("consentTypeViewConfigurations", &ConsentConfigNode::consentTypeViewConfigurations)
      .Field("consentManagementViewTypeName", &ConsentConfigNode::consentManagementViewTypeName)
      .Field("consentStatusDataTypeName", &ConsentConfigNode::consentStatusDataTypeName);
  // Most texts come as a Key and Text pair, such as popupTitleKey and popupTitleText.
  // PrivacyPolicyView::ReadTexts uses the whole Key set when localization is enabled and
  // available, and the whole Text set otherwise, so a new text needs both fields. The view does
  // not read the address fields itself; it asks the metadata service.
  registry.Add<PrivacyPolicyViewConfigNode>(PrivacyPolicyViewConfigNode::kTypeName)
      .Base<ConfigNode>()
      .Field("pauseAppWhenDisplayingPopup", &PrivacyPolicyViewConfigNode::pauseAppWhenDisplayingPopup)
      .Field("useLocalizationModule", &PrivacyPolicyViewConfigNode::useLocalizationModule)
      .Field("popupTitleKey", &PrivacyPolicyViewConfigNode::popupTitleKey)
      .Field("popupContentKey", &PrivacyPolicyViewConfigNode::popupContentKey)
      .Field("privacyPolicyButtonLabelKey", &PrivacyPolicyViewConfigNode::privacyPolicyButtonLabelKey)
      .Field("termsOfServiceButtonLabelKey", &PrivacyPolicyViewConfigNode::termsOfServiceButtonLabelKey)
      .Field("acknowledgeButtonLabelKey", &PrivacyPolicyViewConfigNode::acknowledgeButtonLabelKey)
      .Field("cancelMessageKey", &PrivacyPolicyViewConfigNode::cancelMessageKey)
      .Field("popupTitleText", &PrivacyPolicyViewConfigNode::popupTitleText)
      .Field("popupContentText", &PrivacyPolicyViewConfigNode::popupContentText)
      .Field("privacyPolicyButtonLabelText", &PrivacyPolicyViewConfigNode::privacyPolicyButtonLabelText)
      .Field("termsOfServiceButtonLabelText", &PrivacyPolicyViewConfigNode::termsOfServiceButtonLabelText)
      .Field("acknowledgeButtonLabelText", &PrivacyPolicyViewConfigNode::acknowledgeButtonLabelText)
      .Field("cancelMessageText", &PrivacyPolicyViewConfigNode::cancelMessageText)
      .Field("termsOfServiceUrl", &PrivacyPolicyViewConfigNode::termsOfServiceUrl)
      .Field("privacyPolicyUrl", &PrivacyPolicyViewConfigNode::privacyPolicyUrl)
      .Field("localizedUrls", &PrivacyPolicyViewConfigNode::localizedUrls)
      .Field("companyIndex", &PrivacyPolicyViewConfigNode::companyIndex);

  // CreateInstance is called with this interface as its type, so another storage class must name
  // it as its base, as the preference store does.
  registry.Add<IConsentStatusData>(IConsentStatusData::kTypeName).Interface();
  registry.Add<PreferencesConsentStatusData>(PreferencesConsentStatusData::kTypeName).Base<IConsentStatusData>();
  // Views are created by name without arguments, so a further view needs a default constructor and
  // IConsentView as its base.
  registry.Add<IConsentView>(IConsentView::kTypeName).Interface();
  registry.Add<PrivacyPolicyView>(PrivacyPolicyView::kTypeName).Base<IConsentView>();
  registry.Add<AdvertisingIdentifierConsentView>(AdvertisingIdentifierConsentView::kTypeName).Base<IConsentView>();

  // The interface and its declarations come with the services module.
  registry.Add<ConsentService>(ConsentService::kTypeName)
      .Base<IConsentService>()
      .Base<CoreService>()
      .Declare(InitializeAfterServices{
          ServiceNames<Metadata::IApplicationMetadataService, Data::IDataService, Localization::ILocalizationService>(registry)});
}

void RegisterGaidModule(TypeRegistry& registry) {
  registry.Add<AdvertisingIdConfigNode>(AdvertisingIdConfigNode::kTypeName)
      .Base<ConfigNode>()
      .Field("maskAdvertisingIdConsentValueWhenNotRequired", &AdvertisingIdConfigNode::maskAdvertisingIdConsentValueWhenNotRequired)
      .Field("editorAdvertisingIdConsentStatus", &AdvertisingIdConfigNode::editorAdvertisingIdConsentStatus)
      .Field("editorAdvertisingId", &AdvertisingIdConfigNode::editorAdvertisingId)
      .Field("requestTimeoutSeconds", &AdvertisingIdConfigNode::requestTimeoutSeconds);
  // Marked abstract, as the shared base of platform versions; the Android class below is the
  // concrete one. The registered name says Gaid although the C++ namespace is Privacy, so names
  // cannot be derived from namespaces.
  registry.Add<AdvertisingIdService>("Velmora.Gaid.AdvertisingIdService")
      .Abstract()
      .Base<IAdvertisingIdService>()
      .Base<CoreService>();
  registry.Add<AndroidAdvertisingIdService>(AndroidAdvertisingIdService::kTypeName).Base<AdvertisingIdService>();
}

void RegisterAdvertisementsModule(TypeRegistry& registry) {
  // The provider follows the same pattern: an abstract base, then the Android class that names it
  // as its base.
  registry.Add<AdvertisingIdentifierStatusProvider>(AdvertisingIdentifierStatusProvider::kTypeName).Abstract();
  registry.Add<AndroidAdvertisingIdentifierStatusProvider>(AndroidAdvertisingIdentifierStatusProvider::kTypeName)
      .Base<AdvertisingIdentifierStatusProvider>();
  registry.Add<AdvertisementsService>(AdvertisementsService::kTypeName)
      .Base<IAdvertisementsService>()
      .Base<CoreService>();
}

}  // namespace Velmora::Privacy
