#pragma once

// The native web-view ad plug-in as the program reaches it: its classes, static methods, listener
// interface, display-content key and event names.
namespace Velmora::CrossPromo::WebViewContract {

inline constexpr const char* kBannerClass = "com.tallwick.crosspromotion.WebViewBanner";
inline constexpr const char* kInterstitialClass = "com.tallwick.crosspromotion.WebViewInterstitial";
inline constexpr const char* kRewardedClass = "com.tallwick.crosspromotion.WebViewRewarded";
inline constexpr const char* kListenerInterface = "com.tallwick.crosspromotion.WebViewAdEventListener";
inline constexpr const char* kListenerCallback = "OnAdEventReceived";

inline constexpr const char* kSetAdEventListener = "SetAdEventListener";
inline constexpr const char* kShowBanner = "ShowBanner";
inline constexpr const char* kHideBanner = "HideBanner";
inline constexpr const char* kUnloadBanner = "UnloadBanner";
inline constexpr const char* kShowInterstitial = "ShowInterstitial";
inline constexpr const char* kShowRewarded = "ShowRewarded";

// The one member of the display content: the creative's local path.
inline constexpr const char* kAssetPathKey = "$asset_path_0$";

inline constexpr const char* kShown = "shown";
inline constexpr const char* kClick = "click";
inline constexpr const char* kHidden = "hidden";
inline constexpr const char* kRewardedHidden = "OnAdHidden";
inline constexpr const char* kOverride = "override";
inline constexpr const char* kUnloaded = "unloaded";

}  // namespace Velmora::CrossPromo::WebViewContract
