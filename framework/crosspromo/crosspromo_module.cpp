/*
 * Fills the type registry with what the cross-promotion module needs at run time: configuration
 * records, contracts, targets, the records exchanged with the ad server, and the service class.
 * The service later works from these entries, finding its targets by contract and creating its
 * waterfall source by type name, so a class left out here is not found. Within each group, enums,
 * base records and nested records come before the types built on them. The order in which targets
 * are added also decides ties in priority.
 */
#include "framework/crosspromo/crosspromo_module.h"

#include "framework/core/config/config_node.h"
#include "framework/core/config/i_versioned_config_node.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/core_service.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/config/cross_promo_config_node.h"
#include "framework/crosspromo/cross_promo_service_impl.h"
#include "framework/crosspromo/crosspromo_service.h"
#include "framework/crosspromo/i_ad_filter.h"
#include "framework/crosspromo/i_click_target.h"
#include "framework/crosspromo/i_impression_target.h"
#include "framework/crosspromo/i_waterfalls_source.h"
#include "framework/crosspromo/targets/default_click_target.h"
#include "framework/crosspromo/targets/default_impression_target.h"
#include "framework/crosspromo/targets/redirect_and_open_store_click_target.h"
#include "framework/crosspromo/vosk/vosk_config_node.h"
#include "framework/crosspromo/vosk/vosk_impression_target.h"
#include "framework/crosspromo/vosk/vosk_records.h"
#include "framework/crosspromo/vosk/vosk_waterfall_source.h"

namespace Velmora::CrossPromo {

namespace {

using Serialization::Json::SerializeToJsonAs;

// For unit configurations that register no fields of their own; the shared ones are registered
// once on AdUnitConfiguration. The template keyword is needed because the type of the builder
// depends on Configuration.
template <typename Configuration>
void AddUnitConfiguration(TypeRegistry& registry, const char* name) {
  registry.Add<Configuration>(name).template Base<AdUnitConfiguration>();
}

void RegisterConfiguration(TypeRegistry& registry) {
  // A new unit takes more than a value here: without a case in the service's ControllerOf it has
  // no controller, so it is never available and GetAd gives null for it.
  registry.Add<AdUnit>("Velmora.CrossPromo.AdUnit")
      .Value("EmbeddedSquare", AdUnit::EmbeddedSquare)
      .Value("Banner", AdUnit::Banner)
      .Value("Interstitial", AdUnit::Interstitial)
      .Value("Rewarded", AdUnit::Rewarded);
  registry.Add<EmbeddedSquareBehaviourOnClick>("Velmora.CrossPromo.EmbeddedSquareBehaviourOnClick")
      .Value("DoNothing", EmbeddedSquareBehaviourOnClick::DoNothing)
      .Value("ShowNextVideo", EmbeddedSquareBehaviourOnClick::ShowNextVideo)
      .Value("Hide", EmbeddedSquareBehaviourOnClick::Hide);
  registry.Add<AdUnitConfiguration>("Velmora.CrossPromo.AdUnitConfiguration")
      .Field("defaultPlacementIdentifier", &AdUnitConfiguration::defaultPlacementIdentifier)
      .Field("adsDownloadedInAdvance", &AdUnitConfiguration::adsDownloadedInAdvance);
  // Written out rather than sent through AddUnitConfiguration because it has a field of its own,
  // behaviourOnClick.
  registry.Add<EmbeddedSquareAdUnitConfiguration>("Velmora.CrossPromo.EmbeddedSquareAdUnitConfiguration")
      .Base<AdUnitConfiguration>()
      .Field("behaviourOnClick", &EmbeddedSquareAdUnitConfiguration::behaviourOnClick);
  AddUnitConfiguration<BannerAdUnitConfiguration>(registry, "Velmora.CrossPromo.BannerAdUnitConfiguration");
  AddUnitConfiguration<InterstitialConfiguration>(registry, "Velmora.CrossPromo.InterstitialConfiguration");
  AddUnitConfiguration<RewardedConfiguration>(registry, "Velmora.CrossPromo.RewardedConfiguration");
  // The node the service reads in Initialize. An empty waterfallsSource stops start-up with an
  // error in the log, and maximumConcurrentDownloads is passed to the download manager before that
  // check.
  registry.Add<CrossPromoConfigNode>(CrossPromoConfigNode::kTypeName)
      .Base<ConfigNode>()
      .Field("waterfallsSource", &CrossPromoConfigNode::waterfallsSource)
      .Field("embeddedSquareConfiguration", &CrossPromoConfigNode::embeddedSquareConfiguration)
      .Field("bannerConfiguration", &CrossPromoConfigNode::bannerConfiguration)
      .Field("interstitialConfiguration", &CrossPromoConfigNode::interstitialConfiguration)
      .Field("rewardedConfiguration", &CrossPromoConfigNode::rewardedConfiguration)
      .Field("iosSchemaTranslationUrl", &CrossPromoConfigNode::iosSchemaTranslationUrl)
      .Field("maximumConcurrentDownloads", &CrossPromoConfigNode::maximumConcurrentDownloads);
}

// CreateTargets looks up IImpressionTarget and IClickTarget by these entries and then asks for the
// types that inherit from them. Without an entry it creates no targets and reports nothing at that
// point.
void RegisterContracts(TypeRegistry& registry) {
  registry.Add<IWaterfallsSource>("Velmora.CrossPromo.IWaterfallsSource").Interface();
  registry.Add<IImpressionTarget>("Velmora.CrossPromo.IImpressionTarget").Interface();
  registry.Add<IClickTarget>("Velmora.CrossPromo.IClickTarget").Interface();
  // The service constructs its LocalAdFilter directly, so registering another type under this
  // contract does not change the filter in use.
  registry.Add<IAdFilter>("Velmora.CrossPromo.IAdFilter").Interface();
}

// Registration order is the order targets of equal priority are tried in.
void RegisterTargets(TypeRegistry& registry) {
  // The Base link is what lets the service find a target. At equal priority this one is offered a
  // click before DefaultClickTarget, because it is added first.
  registry.Add<RedirectAndOpenStoreClickTarget>(RedirectAndOpenStoreClickTarget::kTypeName).Base<IClickTarget>();
  registry.Add<DefaultClickTarget>(DefaultClickTarget::kTypeName).Base<IClickTarget>();
  registry.Add<DefaultImpressionTarget>(DefaultImpressionTarget::kTypeName).Base<IImpressionTarget>();
}

// Shared by the queue elements of the four ad units. Element must have all eight members named
// here, which the compiler checks for each type used. The names given through SerializeToJsonAs
// are the JSON keys, so appStoreProductPageId travels as app_store_product_page_id; a renamed
// member must keep its key.
template <typename Element>
void AddQueueElement(TypeRegistry& registry, const char* name) {
  registry.Add<Element>(name)
      .Field("appId", &Element::appId, SerializeToJsonAs{"app_id"})
      .Field("appStoreProductPageId", &Element::appStoreProductPageId, SerializeToJsonAs{"app_store_product_page_id"})
      .Field("alternativeClickUrl", &Element::alternativeClickUrl, SerializeToJsonAs{"alternative_click_url"})
      .Field("appName", &Element::appName, SerializeToJsonAs{"app_name"})
      .Field("clickUrl", &Element::clickUrl, SerializeToJsonAs{"click_url"})
      .Field("impressionUrl", &Element::impressionUrl, SerializeToJsonAs{"impression_url"})
      .Field("appType", &Element::appType, SerializeToJsonAs{"app_type"})
      .Field("assets", &Element::assets);
}

void RegisterVosk(TypeRegistry& registry) {
  using namespace Vosk;
  // Has two bases, since this node is versioned as well as being a plain ConfigNode, which
  // CrossPromoConfigNode is not. OnRead is attached as a step after reading, so values it sets or
  // adjusts can differ from those in the stored configuration.
  registry.Add<VoskConfigNode>(VoskConfigNode::kTypeName)
      .Base<ConfigNode>()
      .Base<IVersionedConfigNode>()
      .Field("serviceUrl", &VoskConfigNode::serviceUrl)
      .Field("appStoreId", &VoskConfigNode::appStoreId)
      .Field("useDifferentAppIdInEditor", &VoskConfigNode::useDifferentAppIdInEditor)
      .Field("applicationIdentifier", &VoskConfigNode::applicationIdentifier)
      .Field("editorIdfa", &VoskConfigNode::editorIdfa)
      .Field("bannerHtmlContainer", &VoskConfigNode::bannerHtmlContainer)
      .Field("queryForBanners", &VoskConfigNode::queryForBanners)
      .Field("queryForEmbeddedSquare", &VoskConfigNode::queryForEmbeddedSquare)
      .Field("queryForInterstitials", &VoskConfigNode::queryForInterstitials)
      .Field("queryForRewarded", &VoskConfigNode::queryForRewarded)
      .AfterRead(&VoskConfigNode::OnRead);

  // The record for asking the server for ad queues. Here the identifiers use the keys idfa and
  // idfv, while PayloadBase below sends tracking_idfa and tracking_idfv; the two spellings belong
  // to different messages and must not be merged.
  registry.Add<QueuePayload>("Velmora.CrossPromo.Vosk.QueuePayload")
      .Field("idfa", &QueuePayload::idfa)
      .Field("idfv", &QueuePayload::idfv)
      .Field("appId", &QueuePayload::appId, SerializeToJsonAs{"app_id"})
      .Field("deviceRegion", &QueuePayload::deviceRegion, SerializeToJsonAs{"device_region"})
      .Field("deviceLanguage", &QueuePayload::deviceLanguage, SerializeToJsonAs{"device_language"})
      .Field("adUnits", &QueuePayload::adUnits, SerializeToJsonAs{"ad_units"});
  // The asset records differ by unit: banners have a standard and an ipad variant, interstitial
  // and rewarded ads have html and video, and embedded squares have video only. They are
  // registered ahead of the queue elements whose assets field holds such a collection.
  registry.Add<BannerAssetCollection>("Velmora.CrossPromo.Vosk.BannerAssetCollection")
      .Field("standard", &BannerAssetCollection::standard)
      .Field("ipad", &BannerAssetCollection::ipad);
  registry.Add<InterstitialAssetCollection>("Velmora.CrossPromo.Vosk.InterstitialAssetCollection")
      .Field("html", &InterstitialAssetCollection::html)
      .Field("video", &InterstitialAssetCollection::video);
  registry.Add<RewardedAssetCollection>("Velmora.CrossPromo.Vosk.RewardedAssetCollection")
      .Field("html", &RewardedAssetCollection::html)
      .Field("video", &RewardedAssetCollection::video);
  registry.Add<EmbeddedSquareAssetCollection>("Velmora.CrossPromo.Vosk.EmbeddedSquareAssetCollection")
      .Field("video", &EmbeddedSquareAssetCollection::video);
  AddQueueElement<BannerQueueResponseElement>(registry, "Velmora.CrossPromo.Vosk.BannerQueueResponseElement");
  AddQueueElement<InterstitialQueueResponseElement>(registry, "Velmora.CrossPromo.Vosk.InterstitialQueueResponseElement");
  AddQueueElement<RewardedQueueResponseElement>(registry, "Velmora.CrossPromo.Vosk.RewardedQueueResponseElement");
  AddQueueElement<EmbeddedSquareQueueResponseElement>(registry,
                                                      "Velmora.CrossPromo.Vosk.EmbeddedSquareQueueResponseElement");
  // Groups the queue data by ad unit and is registered before QueueResponse. These keys are the
  // member names themselves, so renaming a member here changes the JSON.
  registry.Add<QueueAdUnits>("Velmora.CrossPromo.Vosk.QueueAdUnits")
      .Field("banner", &QueueAdUnits::banner)
      .Field("interstitial", &QueueAdUnits::interstitial)
      .Field("rewarded", &QueueAdUnits::rewarded)
      .Field("video", &QueueAdUnits::video);
  registry.Add<QueueResponse>("Velmora.CrossPromo.Vosk.QueueResponse")
      .Field("app", &QueueResponse::app)
      .Field("adUnits", &QueueResponse::adUnits, SerializeToJsonAs{"ad_units"});
  // Holds the identifiers common to payloads derived from it. EventPayload links to it through
  // Base and does not list these three fields again.
  registry.Add<PayloadBase>("Velmora.CrossPromo.Vosk.PayloadBase")
      .Field("trackingIdfa", &PayloadBase::trackingIdfa, SerializeToJsonAs{"tracking_idfa"})
      .Field("trackingIdfv", &PayloadBase::trackingIdfv, SerializeToJsonAs{"tracking_idfv"})
      .Field("appId", &PayloadBase::appId, SerializeToJsonAs{"app_id"});
  // Describes one ad event: its type, the placement, the promoted app and the url and asset
  // concerned. The url and asset fields have no separate JSON name because they are single
  // lowercase words already.
  registry.Add<EventPayload>("Velmora.CrossPromo.Vosk.EventPayload")
      .Base<PayloadBase>()
      .Field("eventType", &EventPayload::eventType, SerializeToJsonAs{"event_type"})
      .Field("placementName", &EventPayload::placementName, SerializeToJsonAs{"placement_name"})
      .Field("promotedAppName", &EventPayload::promotedAppName, SerializeToJsonAs{"promoted_app_name"})
      .Field("promotedAppId", &EventPayload::promotedAppId, SerializeToJsonAs{"promoted_app_id"})
      .Field("promotedAppType", &EventPayload::promotedAppType, SerializeToJsonAs{"promoted_app_type"})
      .Field("url", &EventPayload::url)
      .Field("asset", &EventPayload::asset);

  // Chosen only when the configuration's waterfallsSource names this type. An impression target,
  // by contrast, is picked up through its contract without being named in CrossPromoConfigNode.
  registry.Add<VoskWaterfallSource>(VoskWaterfallSource::kTypeName).Base<IWaterfallsSource>();
  registry.Add<VoskImpressionTarget>(VoskImpressionTarget::kTypeName).Base<IImpressionTarget>();
}

}  // namespace

// The order of these calls has an effect: RegisterTargets runs before RegisterVosk, so at equal
// priority DefaultImpressionTarget is offered an impression before VoskImpressionTarget. Swapping
// the two calls would reverse that.
void RegisterCrossPromoModule(TypeRegistry& registry) {
  RegisterConfiguration(registry);
  RegisterContracts(registry);
  RegisterTargets(registry);
  RegisterVosk(registry);
  // The implementation class is registered under the public name
  // Velmora.CrossPromo.CrossPromoService, so start-up finds it by that text and not by its C++
  // name. The builder is kept in a variable because the declarations below add to the same entry.
  auto service = registry.Add<CrossPromoServiceImpl>(kCrossPromoServiceTypeName);
  service.Base<ICoreService>();
  // Adds the start-up rules: the assets service is required, while consent, advertising identifier
  // and application metadata only affect the order. The registry is passed along because the names
  // of those services are taken from it during this call.
  DeclareCrossPromoService(service, registry);
}

}  // namespace Velmora::CrossPromo
