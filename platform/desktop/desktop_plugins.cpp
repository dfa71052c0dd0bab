/*
 * Passes registering, resetting and flushing on to the desktop plug-ins, one static call per
 * plug-in. Registering also hands the reset to RunState. The three lists differ, so a new plug-in
 * has to be weighed against each of them on its own.
 */
#include "platform/desktop/desktop_plugins.h"

#include "engine/core/run_state.h"

#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/bundle_object.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "platform/desktop/desktop_attribution_sdk.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "platform/desktop/desktop_social_sdk.h"
#include "platform/desktop/device_plugin.h"
#include "platform/desktop/haptics.h"
#include "platform/desktop/native_advertisements_plugin.h"
#include "platform/desktop/privacy_popup_plugin.h"
#include "platform/desktop/remote_config_plugin.h"
#include "platform/desktop/web_view_ads_plugin.h"

namespace Platform {

void RegisterDesktopPlugins() {
  // Whatever a plug-in keeps of this run, its own reset included or not, goes with the run.
  ::Engine::RunState::Add("Platform.DesktopPlugins", &ResetDesktopPlugins);
  // The mediation, attribution and social SDKs and the haptics have no entry here, although the
  // two functions below do reset and flush them.
  BundleObject::Register();
  PrivacyPopupPlugin::Register();
  AdvertisingIdPlugin::Register();
  NativeAdvertisementsPlugin::Register();
  RemoteConfigPlugin::Register();
  AnalyticsPlugin::Register();
  CrashReportingPlugin::Register();
  WebViewAdsPlugin::Register();
  DevicePlugin::Register();
}

// BundleObject is the one registered class without a call here.
void ResetDesktopPlugins() {
  PrivacyPopupPlugin::Reset();
  AdvertisingIdPlugin::Reset();
  NativeAdvertisementsPlugin::Reset();
  RemoteConfigPlugin::Reset();
  AnalyticsPlugin::Reset();
  CrashReportingPlugin::Reset();
  WebViewAdsPlugin::Reset();
  DesktopMediationSdk::Reset();
  DesktopAttributionSdk::Reset();
  DesktopSocialSdk::Reset();
  DevicePlugin::Reset();
  Haptics::Reset();
}

// DevicePlugin is left out because it keeps its started activities only in memory and has neither
// a file to write nor an answer to post.
void FlushDesktopPlugins() {
  AdvertisingIdPlugin::Flush();
  NativeAdvertisementsPlugin::Flush();
  AnalyticsPlugin::Flush();
  CrashReportingPlugin::Flush();
  WebViewAdsPlugin::Flush();
  DesktopMediationSdk::Flush();
  DesktopAttributionSdk::Flush();
  DesktopSocialSdk::Flush();
  Haptics::Flush();
}

}  // namespace Platform
