/*
 * Makes the ad operations of both wrappers throw an engine exception that names the class and
 * method called. The ten bodies all go through NotImplemented, which does not return, so a caller
 * has to be ready to catch. Only Init, defined inline in the header, succeeds.
 */
#include "sdk/ads/rules/sdk_wrappers.h"

#include "engine/core/exception.h"

namespace {
// The message is the given name plus a fixed ending, as in "QKSDKWrapper::Cache is not
// implemented".
[[noreturn]] void NotImplemented(const char* what) { throw ::Engine::Exception(std::string(what) + " is not implemented"); }
}  // namespace

void TallwickSDKWrapper::ShowInterstitial(const std::string&) { NotImplemented("TallwickSDKWrapper::ShowInterstitial"); }
void TallwickSDKWrapper::ShowBanner() { NotImplemented("TallwickSDKWrapper::ShowBanner"); }
void TallwickSDKWrapper::HideBanner() { NotImplemented("TallwickSDKWrapper::HideBanner"); }
void TallwickSDKWrapper::Cache() { NotImplemented("TallwickSDKWrapper::Cache"); }
void TallwickSDKWrapper::ShowRewarded(const std::string&) { NotImplemented("TallwickSDKWrapper::ShowRewarded"); }

void QKSDKWrapper::ShowInterstitial(const std::string&) { NotImplemented("QKSDKWrapper::ShowInterstitial"); }
void QKSDKWrapper::ShowBanner() { NotImplemented("QKSDKWrapper::ShowBanner"); }
void QKSDKWrapper::HideBanner() { NotImplemented("QKSDKWrapper::HideBanner"); }
void QKSDKWrapper::Cache() { NotImplemented("QKSDKWrapper::Cache"); }
void QKSDKWrapper::ShowRewarded(const std::string&) { NotImplemented("QKSDKWrapper::ShowRewarded"); }
