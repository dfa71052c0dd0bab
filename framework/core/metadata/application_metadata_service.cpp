/*
 * Takes the application identifier and the metadata node at initialization, then answers address
 * queries from that node. Both address getters go through ChooseUrl, handing it a pointer to the
 * localized field they want and the node's general address as the fallback.
 */
#include "framework/core/metadata/application_metadata_service.h"

#include <algorithm>
#include <cctype>

#include "framework/core/build_info/build_stamp.h"
#include "framework/core/config/config.h"
#include "framework/core/metadata/config_source.h"
#include "framework/core/metadata/system_locale_provider.h"

namespace Velmora::Metadata {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Passing both end iterators makes texts of different length unequal, so "de" does not match
  // "deu".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}
}  // namespace

void ApplicationMetadataService::OnInitialize() {
  applicationIdentifier_ = std::string(BuildStamp::kApplicationIdentifier);
  if (Config* config = ConfigSource()) {
    auto node = config->GetDeserializedPropertyTree<Configuration::ApplicationMetadataConfigNode>(
        Configuration::ApplicationMetadataConfigNode::kKey);
    // When the tree yields no node, the default one made with the service stays, so configNode_ is
    // not null and the getters can dereference it unchecked.
    if (node) configNode_ = std::move(node);
  }
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl(bool mobileView) const {
  return ChooseUrl(&Configuration::LocalizedPrivacyPolicyUrls::privacyPolicyUrl, configNode_->privacyPolicyUrl,
                   mobileView);
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl(bool mobileView) const {
  return ChooseUrl(&Configuration::LocalizedPrivacyPolicyUrls::termsOfServiceUrl, configNode_->termsOfServiceUrl,
                   mobileView);
}

std::string ApplicationMetadataService::ChooseUrl(UrlField localized, const std::string& fallback,
                                                  bool mobileView) const {
  std::string url = fallback;
  const auto& entries = configNode_->localizedUrls;
  if (!entries.empty()) {
    // The locale is asked for on each call, and only when there are localized entries to compare
    // it with.
    std::string language = SystemLocaleProvider::CultureInfo().TwoLetterIsoLanguageName();
    // The first match in list order is used; a later entry for the same language has no effect.
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
      return EqualsIgnoringCase(e.isoLanguageCode, language);
    });
    // A matching entry wins even when its address is empty.
    if (entry != entries.end()) url = (*entry).*localized;
  }
  if (mobileView) url += kMobileViewUrlSuffix;
  return url;
}

}  // namespace Velmora::Metadata
