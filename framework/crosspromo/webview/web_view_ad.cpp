/*
 * Holds what the web-view ads share: the content handed to the plug-in, impression and click
 * reporting, delayed failure events, new identifiers and the reading of event flags. Impressions
 * and clicks go to the service, which is held weakly, so an ad may outlive it and then reports
 * nothing. Callbacks that run later check the ad's alive_ token before they touch it.
 */
#include "framework/crosspromo/webview/web_view_ad.h"

#include <cctype>
#include <exception>
#include <map>
#include <mutex>
#include <random>

#include "engine/core/main_thread.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json.h"
#include "framework/crosspromo/cross_promo_host.h"
#include "framework/crosspromo/error_text.h"
#include "framework/crosspromo/webview/web_view_contract.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kClickError = "[CP] Exception during click.\n";
}  // namespace

template <typename Interface>
WebViewAd<Interface>::WebViewAd(AdUnit adUnit, std::string identifier, std::string localHostAssetUrl,
                                std::string localContentAssetUrl, DisplayedAdInfo adInfo,
                                std::weak_ptr<CrossPromoHost> service)
    : adUnit_(adUnit),
      identifier_(std::move(identifier)),
      localHostAssetUrl_(std::move(localHostAssetUrl)),
      localContentAssetUrl_(std::move(localContentAssetUrl)),
      currentlyDisplayedAdInfo_(std::move(adInfo)),
      service_(std::move(service)) {}

template <typename Interface>
std::string WebViewAd<Interface>::DisplayContent() const {
  // The plug-in gets a JSON object with a single key, the path of the local creative.
  const std::map<std::string, std::string> content{{WebViewContract::kAssetPathKey, localContentAssetUrl_}};
  return Serialization::Json::Json::SerializeToString(content);
}

template <typename Interface>
void WebViewAd<Interface>::LogShow(const char* unitName, const std::string& displayContent) const {
  Log::Info(std::string("[CP] Show ") + unitName + " with id " + identifier_ + ".\nHost asset " + localHostAssetUrl_ +
            "\nContents:" + displayContent);
}

template <typename Interface>
void WebViewAd<Interface>::RaiseShowFailedNextFrame() {
  // The task captures a weak reference beside the raw pointer; once the token has expired, `this`
  // is not touched.
  std::weak_ptr<bool> alive = alive_;
  ::Engine::PostToMainThread([this, alive] {
    if (alive.lock()) showFailed_.Raise();
  });
}

template <typename Interface>
void WebViewAd<Interface>::Impress() {
  if (impressionTracked_) return;
  // Set before the service is looked up, so an ad counts at most one impression, and one that
  // finds the service gone is not tried again.
  impressionTracked_ = true;
  if (auto service = service_.lock()) service->ExecuteImpression(adUnit_, currentlyDisplayedAdInfo_);
}

template <typename Interface>
void WebViewAd<Interface>::Click() {
  try {
    auto service = service_.lock();
    // With the service gone the click ends here, and Clicked is not raised.
    if (!service) return;
    std::weak_ptr<bool> alive = alive_;
    service->ExecuteClickAsync(adUnit_, currentlyDisplayedAdInfo_).Then([this, alive](const ::Engine::Task<>& done) {
      if (!alive.lock()) return;
      // This continuation may run after Click has returned, out of reach of the outer try, so it
      // catches for itself. Clicked is raised after Result comes back without throwing.
      try {
        done.Result();
        clicked_.Raise();
      } catch (const std::exception& error) {
        Log::Error(kClickError + ErrorText(error));
      }
    });
  } catch (const std::exception& error) {
    Log::Error(kClickError + ErrorText(error));
  }
}

// The member bodies live in this source file, so each interface in use needs its instantiation
// here; another one would fail to link without its own line.
template class WebViewAd<IAd>;
template class WebViewAd<Rewarded>;

std::string NewAdIdentifier() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  {
    // The generator is shared by all callers and is not thread-safe, so both draws happen under
    // the lock; the formatting below works on locals and needs none.
    std::lock_guard lock(mutex);
    high = generator();
    low = generator();
  }
  // Version 4, variant 1.
  high = (high & 0xffffffffffff0fffull) | 0x0000000000004000ull;
  // Clears the top two bits and sets them to binary 10, so the first digit of this half is 8, 9, a
  // or b.
  low = (low & 0x3fffffffffffffffull) | 0x8000000000000000ull;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  // Digits go out from the highest four bits down. Dashes after i = 8 and i = 4 split this half
  // 8-4-4, and the lower half follows as 4-12, which makes 32 digits and 4 dashes, the 36
  // reserved.
  for (int i = 15; i >= 0; --i) {
    text += kDigits[(high >> (i * 4)) & 0xf];
    if (i == 8 || i == 4) text += '-';
  }
  text += '-';
  for (int i = 15; i >= 0; --i) {
    text += kDigits[(low >> (i * 4)) & 0xf];
    if (i == 12) text += '-';
  }
  return text;
}

// Accepts "true" in any letter case with white space around it: " True " is true, while "1", "yes"
// and empty text are false.
bool ReadEventFlag(const std::string& data) {
  std::size_t begin = 0;
  std::size_t end = data.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(data[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(data[end - 1]))) --end;
  // Also keeps the loop below within the text, as it reads exactly four characters.
  if (end - begin != 4) return false;
  static constexpr char kTrue[] = "true";
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::tolower(static_cast<unsigned char>(data[begin + i])) != kTrue[i]) return false;
  }
  return true;
}

}  // namespace Velmora::CrossPromo
