/*
 * Carries the promotional-ad service from configuration to click. Start-up reads the config node,
 * creates the waterfall source and the targets through reflection, and readies one controller per
 * ad unit. Ad requests are routed by unit and placement to a controller, and give false or null
 * while there is no configuration. An impression first advances its controller's queue;
 * impressions and clicks then share one asynchronous walk that offers them to a copy of the target
 * list until a target answers true. A std::exception from a target is logged and the walk goes on
 * to the next one.
 */
#include "framework/crosspromo/cross_promo_service_impl.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/type_name.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/reflection/reflection_utility.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/error_text.h"
#include "framework/crosspromo/queues/local_ad_filter.h"
#include "framework/crosspromo/rewarded.h"
#include "framework/crosspromo/square/embedded_square.h"
#include "framework/crosspromo/square/embedded_square_controller.h"
#include "framework/crosspromo/webview/banner.h"
#include "framework/crosspromo/webview/banner_controller.h"
#include "framework/crosspromo/webview/interstitial.h"
#include "framework/crosspromo/webview/interstitial_controller.h"
#include "framework/crosspromo/webview/rewarded_ad.h"
#include "framework/crosspromo/webview/rewarded_controller.h"

namespace Velmora::CrossPromo {

namespace {

// The texts that end in a line break, or a line break and a space, get the error text appended.
// With the error "timeout", kImpressionUnexpected logs its own line, then " timeout." on the next.
// The two "could not find" texts are logged whole.
constexpr const char* kImpressionTargetError = "[cp] Error when processing impression.\n";
constexpr const char* kNoImpressionTarget = "[cp] Could not find suitable target for impression!";
constexpr const char* kImpressionUnexpected = "[cp] Unexpected error while processing impression.\n ";
constexpr const char* kClickTargetError = "[cp] Error when processing click.\n";
constexpr const char* kNoClickTarget = "[cp] Could not find suitable target for invoking click!";
constexpr const char* kClickUnexpected = "[cp] Unexpected error while processing click.\n ";
constexpr const char* kUnsupportedType = "Unsupported ad type: ";

// One impression or click on its way through the targets, one target at a time. The targets are
// the service's at the start, so a shut-down meanwhile does not change the walk.
template <typename Target>
struct Dispatch {
  std::vector<std::shared_ptr<Target>> targets;
  // Index of the next target to offer to. It moves on before the target is called, so a target
  // that throws or declines is not asked twice.
  std::size_t next = 0;
  AdUnit adUnit = AdUnit::EmbeddedSquare;
  DisplayedAdInfo adInfo;
  // The three texts must be set before Continue runs: targetError and unexpected are joined to a
  // std::string, which does not accept a null pointer.
  const char* targetError = nullptr;
  const char* noTarget = nullptr;
  const char* unexpected = nullptr;
  ::Engine::TaskSource<> done;
};

// Hides the one difference between the two walks, the method to call. The branch is chosen at
// compile time, so an impression target needs no ExecuteClick and the reverse; any further target
// type would land in the click branch.
template <typename Target>
::Engine::Task<bool> Offer(Target& target, AdUnit adUnit, const DisplayedAdInfo& adInfo) {
  if constexpr (std::is_same_v<Target, IImpressionTarget>) {
    return target.ExecuteImpression(adUnit, adInfo);
  } else {
    return target.ExecuteClick(adUnit, adInfo);
  }
}

template <typename Target>
void Continue(const std::shared_ptr<Dispatch<Target>>& dispatch);

// True when the dispatch ends with this answer.
template <typename Target>
bool Settle(Dispatch<Target>& dispatch, const ::Engine::Task<bool>& task) {
  // Reading the result can throw the target's own error. It is caught and logged here, so a failed
  // answer counts the same as false and the caller moves on.
  try {
    if (task.Result()) {
      dispatch.done.SetResult();
      return true;
    }
  } catch (const std::exception& error) {
    Log::Warning(dispatch.targetError + ErrorText(error));
  } catch (...) {
    Log::Warning(dispatch.targetError + ErrorText(std::current_exception()));
  }
  return false;
}

// Loops over targets that answer at once and leaves the loop only to wait. With three targets
// where the first throws, the second answers false and the third true, one warning is logged, next
// ends at 3, and the "no target" text is not logged.
template <typename Target>
void Continue(const std::shared_ptr<Dispatch<Target>>& dispatch) {
  try {
    while (dispatch->next < dispatch->targets.size()) {
      const auto target = dispatch->targets[dispatch->next++];
      ::Engine::Task<bool> task;
      try {
        task = Offer(*target, dispatch->adUnit, dispatch->adInfo);
      } catch (const std::exception& error) {
        Log::Warning(dispatch->targetError + ErrorText(error));
        continue;
      }
      // An answer that is there already is taken at once, as an await of a finished task would.
      if (task.IsDone()) {
        if (Settle(*dispatch, task)) return;
        continue;
      }
      // The callback holds the dispatch by shared_ptr, which keeps the targets and the ad info
      // alive until the answer comes. It then takes up the walk at next, where this call left it.
      task.Then([dispatch](const ::Engine::Task<bool>& answered) {
        if (!Settle(*dispatch, answered)) Continue(dispatch);
      });
      // Must not fall through to the end: the walk is still open, and done is completed by the
      // callback's path.
      return;
    }
    Log::Warning(dispatch->noTarget);
  } catch (const std::exception& error) {
    Log::Error(dispatch->unexpected + ErrorText(error) + ".");
  }
  // Reached when no target took the event or after an unexpected error. Both complete done
  // normally, so whoever waits on a click is released and finds the reason only in the log.
  dispatch->done.SetResult();
}

}  // namespace

// The controllers receive the service while it is still being built. The download manager is
// declared last in the class and does not exist yet, and WeakHost still gives an empty pointer, so
// a controller's constructor may keep the reference but not call back through it.
CrossPromoServiceImpl::CrossPromoServiceImpl()
    : embeddedSquareController_(std::make_unique<EmbeddedSquareController>(*this)),
      interstitialController_(std::make_unique<InterstitialController>(*this)),
      bannerController_(std::make_unique<BannerController>(*this)),
      rewardedController_(std::make_unique<RewardedController>(*this)),
      adFilter_(std::make_unique<LocalAdFilter>()) {}

// Defined here because the header only forward-declares AdUnitControllerBase, and unique_ptr needs
// the complete type to delete it.
CrossPromoServiceImpl::~CrossPromoServiceImpl() = default;

std::weak_ptr<CrossPromoHost> CrossPromoServiceImpl::WeakHost() {
  // Unlike shared_from_this, weak_from_this does not throw when no shared_ptr owns the service;
  // the result is then an empty weak_ptr, which callers must expect from lock().
  std::weak_ptr<CrossPromoServiceImpl> self = weak_from_this();
  if (auto locked = self.lock()) return std::static_pointer_cast<CrossPromoHost>(locked);
  return {};
}

template <typename Target>
void CrossPromoServiceImpl::CreateTargets(std::vector<std::shared_ptr<Target>>& targets) {
  // The registry is the only source of targets: with the contract unregistered the list stays
  // empty, and every event of that kind ends in the "no target" warning.
  const TypeInfo* contract = TypeRegistry::Global().Find<Target>();
  if (contract != nullptr) {
    for (const TypeInfo* type : ReflectionUtility::GetInheritingTypes(*contract, false, false)) {
      auto target = ReflectionUtility::CreateInstance<Target>(*type);
      if (!target) continue;
      targets.push_back(target);
      target->Initialize();
    }
  }
  // Equal priorities keep the registry's order.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
}

void CrossPromoServiceImpl::Initialize() {
  configNode_ = Core::Config()->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::kKey);
  // A missing node is replaced by a default one, so the code below can read it without null
  // checks.
  if (!configNode_) configNode_ = std::make_shared<CrossPromoConfigNode>();
  assetsDownloadManager_.SetMaximumActiveDownloads(configNode_->maximumConcurrentDownloads);
  if (configNode_->waterfallsSource.empty()) {
    Log::Error(kNoSource);
    return;
  }
  waterfallsSource_ = ReflectionUtility::CreateInstance<IWaterfallsSource>(configNode_->waterfallsSource);
  if (!waterfallsSource_) {
    Log::Error(kWrongSource);
    return;
  }
  // Set before the remaining steps, so Deinitialize does the full teardown even if one of them
  // throws.
  isInitialized_ = true;
  CreateTargets(impressionTargets_);
  CreateTargets(clickTargets_);
  // A failure names only the URL, not the unit, so each controller is told. The handler captures
  // the bare service pointer, which is why Deinitialize removes it.
  assetsDownloadManager_.SetFailureHandler([this](const std::string& remoteUrl) {
    for (AdUnitControllerBase* controller : {embeddedSquareController_.get(), bannerController_.get(),
                                             interstitialController_.get(), rewardedController_.get()}) {
      if (controller != nullptr) controller->OnDownloadFailed(remoteUrl);
    }
  });
  adFilter_->Initialize();
  embeddedSquareController_->Initialize();
  bannerController_->Initialize();
  interstitialController_->Initialize();
  rewardedController_->Initialize();
  // Comes last, so the controllers are initialized before the source can look one up. The lookup
  // gives null for an unknown unit.
  waterfallsSource_->Initialize([this](AdUnit adUnit) -> IAdUnitController* { return ControllerOf(adUnit); });
}

void CrossPromoServiceImpl::Deinitialize() {
  // Stands before the initialized check, so a source installed through SetWaterfallsSource is shut
  // down even if Initialize never succeeded.
  if (waterfallsSource_) waterfallsSource_->Deinitialize();
  if (!isInitialized_) return;
  for (const auto& target : impressionTargets_) target->Deinitialize();
  impressionTargets_.clear();
  for (const auto& target : clickTargets_) target->Deinitialize();
  clickTargets_.clear();
  embeddedSquareController_->Deinitialize();
  bannerController_->Deinitialize();
  interstitialController_->Deinitialize();
  rewardedController_->Deinitialize();
  adFilter_->Deinitialize();
  assetsDownloadManager_.StopAllDownloads();
  assetsDownloadManager_.SetFailureHandler(nullptr);
  // From here on the availability and GetAd calls answer false or null, because they test this
  // pointer rather than isInitialized_.
  configNode_.reset();
  isInitialized_ = false;
}

AdUnitControllerBase* CrossPromoServiceImpl::ControllerOf(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare:
      return embeddedSquareController_.get();
    case AdUnit::Banner:
      return bannerController_.get();
    case AdUnit::Interstitial:
      return interstitialController_.get();
    case AdUnit::Rewarded:
      return rewardedController_.get();
  }
  return nullptr;
}

// Throws where ControllerOf gives null. For a value of 99 that matches no unit, the message ends
// with "Actual value was 99."
IAdUnitController& CrossPromoServiceImpl::GetAdUnitController(AdUnit adUnit) {
  AdUnitControllerBase* controller = ControllerOf(adUnit);
  if (controller == nullptr) {
    throw ArgumentOutOfRangeException("adUnit", std::to_string(static_cast<std::int32_t>(adUnit)));
  }
  return *controller;
}

const AdUnitConfiguration* CrossPromoServiceImpl::GetAdUnitConfiguration(AdUnit adUnit) {
  if (ControllerOf(adUnit) == nullptr) {
    throw ArgumentOutOfRangeException("adUnit", std::to_string(static_cast<std::int32_t>(adUnit)));
  }
  return configNode_ ? configNode_->ForUnit(adUnit) : nullptr;
}

// Compares exact types, so a class derived from Banner is rejected. Rewarded ads are accepted
// under both Rewarded and RewardedAd.
AdUnit CrossPromoServiceImpl::ConvertTypeToAdUnit(const std::type_info& type) {
  if (type == typeid(Banner)) return AdUnit::Banner;
  if (type == typeid(EmbeddedSquare)) return AdUnit::EmbeddedSquare;
  if (type == typeid(Interstitial)) return AdUnit::Interstitial;
  if (type == typeid(Rewarded) || type == typeid(RewardedAd)) return AdUnit::Rewarded;
  throw ArgumentException(kUnsupportedType + ::Engine::DottedTypeName(type));
}

bool CrossPromoServiceImpl::IsAdAvailable(AdUnit adUnit) {
  if (!configNode_ || ControllerOf(adUnit) == nullptr) return false;
  const AdUnitConfiguration* configuration = configNode_->ForUnit(adUnit);
  // An empty default placement needs no check here, as the overload answers false for it.
  return configuration != nullptr && IsAdAvailable(adUnit, configuration->defaultPlacementIdentifier);
}

bool CrossPromoServiceImpl::IsAdAvailable(AdUnit adUnit, std::string_view placement) {
  if (placement.empty() || !configNode_) return false;
  AdUnitControllerBase* controller = ControllerOf(adUnit);
  return controller != nullptr && controller->IsAdAvailableForPlacement(placement);
}

std::shared_ptr<IAd> CrossPromoServiceImpl::GetAd(AdUnit adUnit) {
  if (!configNode_ || ControllerOf(adUnit) == nullptr) return nullptr;
  const AdUnitConfiguration* configuration = configNode_->ForUnit(adUnit);
  return configuration != nullptr ? GetAd(adUnit, configuration->defaultPlacementIdentifier) : nullptr;
}

std::shared_ptr<IAd> CrossPromoServiceImpl::GetAd(AdUnit adUnit, std::string_view placement) {
  if (placement.empty() || !configNode_) return nullptr;
  AdUnitControllerBase* controller = ControllerOf(adUnit);
  return controller != nullptr ? controller->GetAdForPlacement(placement) : nullptr;
}

bool CrossPromoServiceImpl::CanShowAd(const AdFilterArgs& args) { return adFilter_ && adFilter_->CanShowAd(args); }

void CrossPromoServiceImpl::ExecuteImpression(AdUnit adUnit, const DisplayedAdInfo& adInfo) {
  // The queue moves on before any target runs, whatever they answer. Its error is logged like the
  // dispatch's own, and the targets still hear of the impression.
  try {
    // An unknown unit throws here and is logged below.
    GetAdUnitController(adUnit).AdvanceQueue(adInfo.placementIdentifier);
  } catch (const std::exception& error) {
    Log::Error(kImpressionUnexpected + ErrorText(error) + ".");
  }
  auto dispatch = std::make_shared<Dispatch<IImpressionTarget>>();
  // Copies the list, so Deinitialize can clear the service's own while this walk is waiting.
  dispatch->targets = impressionTargets_;
  dispatch->adUnit = adUnit;
  dispatch->adInfo = adInfo;
  dispatch->targetError = kImpressionTargetError;
  dispatch->noTarget = kNoImpressionTarget;
  dispatch->unexpected = kImpressionUnexpected;
  Continue(dispatch);
}

::Engine::Task<> CrossPromoServiceImpl::ExecuteClickAsync(AdUnit adUnit, const DisplayedAdInfo& adInfo) {
  auto dispatch = std::make_shared<Dispatch<IClickTarget>>();
  dispatch->targets = clickTargets_;
  dispatch->adUnit = adUnit;
  dispatch->adInfo = adInfo;
  dispatch->targetError = kClickTargetError;
  dispatch->noTarget = kNoClickTarget;
  dispatch->unexpected = kClickUnexpected;
  ::Engine::Task<> task = dispatch->done.GetTask();
  // May finish the whole walk before returning, in which case the task handed back is already
  // complete.
  Continue(dispatch);
  return task;
}

}  // namespace Velmora::CrossPromo
