/*
 * Shows the native terms and privacy policy popup and turns its closing into a consent answer.
 * Show claims the pending slot, connects to the receiver's PopupClosed event, gathers texts and
 * addresses, and then opens the popup. Closing it completes an inner task, whose continuation
 * frees the slot and reports every requested kind as granted. The pending state is shared with the
 * callbacks through weak pointers, so whoever calls Show must keep the view alive until the answer
 * arrives.
 */
#include "framework/privacy/privacy_policy_view.h"

#include <string>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/utility/native_proxy_utility.h"
#include "framework/localization/i_localization_service.h"
#include "framework/privacy/privacy_policy_view_config_node.h"
#include "framework/privacy/privacy_policy_view_controller.h"
#include "platform/native/native_class.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kNoLocalization =
    "There is no Localization module in the project. Check your Privacy Policy View Config Node.";
constexpr const char* kNoMetadata = "PrivacyPolicyView needs the application metadata service for the document addresses.";

// The localization service's string for a key. Written against whatever the service offers, so this
// file builds before and after the service grows its lookup.
template <typename Service>
std::string LocalizedString(Service& service, const std::string& key) {
  // The check works only because this is a template: the branch not taken is discarded for the
  // given Service. Without a lookup the key itself becomes the text.
  if constexpr (requires { service.GetString(key); }) {
    return std::string(service.GetString(key));
  } else {
    return key;
  }
}

PrivacyPolicyViewController& GetOrAddReceiver() {
  return Native::NativeProxyUtility::GetOrAddNativeProxy<PrivacyPolicyViewController>(PrivacyPolicyView::ProxyObjectName);
}
}  // namespace

struct PrivacyPolicyView::Texts {
  std::string title, body, termsLabel, privacyPolicyLabel, acknowledgeLabel, cancelMessage;
  bool pause = true;
};

PrivacyPolicyView::Texts PrivacyPolicyView::ReadTexts() {
  std::shared_ptr<Config> config = Core::Config();
  auto node = config ? config->GetDeserializedPropertyTree<PrivacyPolicyViewConfigNode>(PrivacyPolicyViewConfigNode::kKey) : nullptr;
  // A missing configuration or node falls back to the node's default values, so the code below
  // never meets null.
  if (!node) node = std::make_shared<PrivacyPolicyViewConfigNode>();
  Texts texts;
  texts.pause = node->pauseAppWhenDisplayingPopup;
  auto localization = Core::Localization();
  // The two sets of texts are never mixed: this branch fills all six from keys and returns.
  if (localization && node->useLocalizationModule) {
    texts.title = LocalizedString(*localization, node->popupTitleKey);
    texts.body = LocalizedString(*localization, node->popupContentKey);
    texts.termsLabel = LocalizedString(*localization, node->termsOfServiceButtonLabelKey);
    texts.privacyPolicyLabel = LocalizedString(*localization, node->privacyPolicyButtonLabelKey);
    texts.acknowledgeLabel = LocalizedString(*localization, node->acknowledgeButtonLabelKey);
    texts.cancelMessage = LocalizedString(*localization, node->cancelMessageKey);
    return texts;
  }
  // Asking for localization without the service is logged, and the literal texts are used; turning
  // it off in the node is not an error.
  if (!localization && node->useLocalizationModule) Log::Error(kNoLocalization);
  texts.title = node->popupTitleText;
  texts.body = node->popupContentText;
  texts.termsLabel = node->termsOfServiceButtonLabelText;
  texts.privacyPolicyLabel = node->privacyPolicyButtonLabelText;
  texts.acknowledgeLabel = node->acknowledgeButtonLabelText;
  texts.cancelMessage = node->cancelMessageText;
  return texts;
}

::Engine::Task<ConsentViewResult> PrivacyPolicyView::Show(const std::vector<ConsentState>& states) {
  // An engaged source means a popup is still open. The second call fails at once and leaves the
  // first one waiting undisturbed.
  if (pending_->taskCompletionSource) {
    return ::Engine::Task<ConsentViewResult>::FromResult(ConsentViewResult::FromError(kMultipleScreensError));
  }
  pending_->taskCompletionSource.emplace();
  ::Engine::Task<bool> closed = pending_->taskCompletionSource->GetTask();

  PrivacyPolicyViewController& receiver = GetOrAddReceiver();
  ::Engine::Ref<::Engine::SceneObject> receiverObject(&receiver.GameObject());
  std::weak_ptr<Pending> weak = pending_;
  // Connected before the popup is opened below, so that a close cannot arrive unheard.
  pending_->popupClosed = receiver.PopupClosed.Connect(::Engine::Delegate<void()>([weak, receiverObject] {
    auto pending = weak.lock();
    // If the pending state has gone, the close is ignored and the task returned by Show stays
    // incomplete.
    if (!pending || !pending->taskCompletionSource) return;
    pending->popupClosed.Disconnect();
    // The reference is checked because the receiver's object may already have been destroyed by
    // then.
    if (::Engine::SceneObject* object = receiverObject.Get()) ::Engine::Destroy(*object);
    pending->taskCompletionSource->SetResult(true);
  }));

  std::string termsUrl, privacyPolicyUrl;
  // Without the metadata service both addresses stay empty, and the popup is still shown.
  if (auto metadata = Core::GetService<Metadata::IApplicationMetadataService>()) {
    privacyPolicyUrl = metadata->GetPrivacyPolicyUrl(false);
    termsUrl = metadata->GetTermsOfServiceUrl(false);
  } else {
    Log::Error(kNoMetadata);
  }
  const Texts texts = ReadTexts();
  const Platform::NativeClass popup = Platform::NativeClass::Get(kPopupClass);
  // The pause setting is passed before the call that shows the popup.
  popup.CallStatic("ConfigureTosAndPrivacyPolicyPopup", {texts.pause});
  // The arguments are positional and all strings, so swapping two would still compile. Terms come
  // before the privacy policy, in the labels and in the addresses.
  popup.CallStatic("ShowTosAndPrivacyPolicyPopup", {texts.title, texts.body, texts.termsLabel, texts.privacyPolicyLabel,
                                                    texts.acknowledgeLabel, termsUrl, privacyPolicyUrl,
                                                    texts.cancelMessage});

  ::Engine::TaskSource<ConsentViewResult> done;
  std::vector<ConsentState> granted;
  // The incoming status is ignored: PrivacyPolicy as Unknown or Denied comes back as Granted. An
  // empty list gives a successful result with no states.
  for (const ConsentState& state : states) granted.push_back({state.consentType, ConsentStatus::Granted});
  closed.Then([weak, done, granted](const ::Engine::Task<bool>&) mutable {
    // Frees the slot before the answer is delivered, so a caller reacting to it can call Show
    // again.
    if (auto pending = weak.lock()) pending->taskCompletionSource.reset();
    done.SetResult(ConsentViewResult(granted));
  });
  return done.GetTask();
}

}  // namespace Velmora::Privacy
