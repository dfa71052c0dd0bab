#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/config/cross_promo_config_node.h"
#include "framework/crosspromo/cross_promo_host.h"
#include "framework/crosspromo/crosspromo_service.h"
#include "framework/crosspromo/downloads/assets_download_manager.h"
#include "framework/crosspromo/i_ad_filter.h"
#include "framework/crosspromo/i_ad_unit_controller.h"
#include "framework/crosspromo/i_click_target.h"
#include "framework/crosspromo/i_impression_target.h"
#include "framework/crosspromo/i_waterfalls_source.h"

namespace Velmora::CrossPromo {

class AdUnitControllerBase;

// The framework's promotional-ad service ("Velmora.CrossPromo.CrossPromoService"): it starts the
// waterfall source named by the "CrossPromo" node, keeps one controller per ad unit, and hands the
// impressions and clicks of shown ads to its targets, highest priority first, until one takes them.
//
// Main thread only. Whatever reaches it from other threads (plug-in events, HTTP answers) is moved
// to the main thread before it gets here.
class CrossPromoServiceImpl final : public CrossPromoService,
                                    public CrossPromoHost,
                                    public std::enable_shared_from_this<CrossPromoServiceImpl> {
 public:
  static constexpr const char* kNoSource =
      "Could not initialize Cross-Promotion service. The waterfall source is not set!";
  static constexpr const char* kWrongSource =
      "Could not initialize Cross-Promotion service. The waterfall source instance type is not assignable to "
      "IWaterfallsSource!";

  CrossPromoServiceImpl();
  ~CrossPromoServiceImpl() override;

  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() override;
  void Deinitialize() override;

  bool IsAdAvailable(AdUnit adUnit) override;
  bool IsAdAvailable(AdUnit adUnit, std::string_view placement) override;
  std::shared_ptr<IAd> GetAd(AdUnit adUnit) override;
  std::shared_ptr<IAd> GetAd(AdUnit adUnit, std::string_view placement) override;

  // The unit taken from the ad type T; an ad of another type yields null.
  template <typename T>
  bool IsAdAvailable() {
    return IsAdAvailable(ConvertTypeToAdUnit(typeid(T)));
  }
  template <typename T>
  bool IsAdAvailable(std::string_view placement) {
    return IsAdAvailable(ConvertTypeToAdUnit(typeid(T)), placement);
  }
  template <typename T>
  std::shared_ptr<T> GetAd() {
    return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit(typeid(T))));
  }
  template <typename T>
  std::shared_ptr<T> GetAd(std::string_view placement) {
    return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit(typeid(T)), placement));
  }

  // Starts the impression dispatch and returns at its first wait; the caller learns no outcome.
  void ExecuteImpression(AdUnit adUnit, const DisplayedAdInfo& adInfo) override;
  // Completes when the click dispatch ends, also after errors.
  ::Engine::Task<> ExecuteClickAsync(AdUnit adUnit, const DisplayedAdInfo& adInfo) override;
  bool CanShowAd(const AdFilterArgs& args) override;

  // An ArgumentOutOfRangeException for a value that is not one of the four units.
  IAdUnitController& GetAdUnitController(AdUnit adUnit);
  // Null while there is no configuration; an ArgumentOutOfRangeException for an unknown unit.
  const AdUnitConfiguration* GetAdUnitConfiguration(AdUnit adUnit) override;
  // By exact type: Banner, EmbeddedSquare, Interstitial, Rewarded; an ArgumentException otherwise.
  static AdUnit ConvertTypeToAdUnit(const std::type_info& type);

  const std::shared_ptr<IWaterfallsSource>& WaterfallsSource() const { return waterfallsSource_; }
  void SetWaterfallsSource(std::shared_ptr<IWaterfallsSource> source) { waterfallsSource_ = std::move(source); }
  AssetsDownloadManager& Downloads() override { return assetsDownloadManager_; }
  const std::shared_ptr<CrossPromoConfigNode>& Configuration() const { return configNode_; }
  const std::vector<std::shared_ptr<IImpressionTarget>>& ImpressionTargets() const { return impressionTargets_; }
  const std::vector<std::shared_ptr<IClickTarget>>& ClickTargets() const { return clickTargets_; }
  std::weak_ptr<CrossPromoHost> WeakHost() override;

 private:
  template <typename Target>
  void CreateTargets(std::vector<std::shared_ptr<Target>>& targets);
  AdUnitControllerBase* ControllerOf(AdUnit adUnit);

  std::shared_ptr<CrossPromoConfigNode> configNode_;
  std::unique_ptr<AdUnitControllerBase> embeddedSquareController_;
  std::unique_ptr<AdUnitControllerBase> interstitialController_;
  std::unique_ptr<AdUnitControllerBase> bannerController_;
  std::unique_ptr<AdUnitControllerBase> rewardedController_;
  std::unique_ptr<IAdFilter> adFilter_;
  std::shared_ptr<IWaterfallsSource> waterfallsSource_;
  std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets_;
  std::vector<std::shared_ptr<IClickTarget>> clickTargets_;
  bool isInitialized_ = false;
  AssetsDownloadManager assetsDownloadManager_;
};

}  // namespace Velmora::CrossPromo
