/*
 * Decides when to ask for a rating and what an answer does. The remote values set canShow and the
 * store link, Attemp shows the popup if the switch is on and no rating is saved, and
 * UserClickedRate saves the answer and may open the store. The window is reached only through
 * callbacks, and it reports back through Shown and Hidden.
 */
#include "game/screens/tournament/rate_me.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/console.h"
#include "framework/core/build_info/build_stamp.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"

namespace Game::Screens {

namespace {

constexpr std::string_view kAllowedSchemes[] = {"https://", "market://"};
// The store's web pages; a setting of the deployment, like the cross-promotion's store host.
constexpr std::string_view kStoreListing = "https://apps.store.example/store/apps/details?id=";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length test must come first, since std::equal reads as many characters from text as prefix
  // has.
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::optional<bool> ParseRemoteSwitch(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // The exact length turns the prefix test into a whole-word match: "truex" has five characters
  // and fails both lines.
  if (text.size() == 4 && StartsWithNoCase(text, "true")) return true;
  if (text.size() == 5 && StartsWithNoCase(text, "false")) return false;
  return std::nullopt;
}

bool IsRateLinkAllowed(std::string_view link) {
  const auto scheme = std::find_if(std::begin(kAllowedSchemes), std::end(kAllowedSchemes),
                                   [&](std::string_view s) { return StartsWithNoCase(link, s); });
  if (scheme == std::end(kAllowedSchemes) || link.size() == scheme->size()) return false;
  return std::none_of(link.begin(), link.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

std::string DefaultStoreLink() { return std::string(kStoreListing) + std::string(::Velmora::BuildStamp::kApplicationIdentifier); }

void RateMePopUp::ConfigIsReady(const std::optional<std::string>& active, const std::optional<std::string>& storeLink) {
  // Each call starts from off, so an absent, empty or unreadable switch turns the popup off even
  // if an earlier call had turned it on.
  canShow = false;
  if (active && !active->empty()) {
    if (auto parsed = ParseRemoteSwitch(*active)) {
      canShow = *parsed;
    } else {
      ::Engine::Console::Warning("RateMePopUp: \"" + std::string(kActiveKey) + "\" is not true or false; the popup stays off");
    }
  }
  // An absent or empty link keeps the current ApplLink, while a rejected one puts the default
  // back.
  if (storeLink && !storeLink->empty()) {
    if (IsRateLinkAllowed(*storeLink)) {
      ApplLink = *storeLink;
    } else {
      ::Engine::Console::Warning("RateMePopUp: \"" + std::string(kStoreLinkKey) +
                                 "\" is neither an https nor a store address; the default store page is kept");
      ApplLink = DefaultStoreLink();
    }
  }
}

void RateMePopUp::ReadRemote() {
  ConfigIsReady(::Game::RemoteConfig::GetRemoteValue(kActiveKey), ::Game::RemoteConfig::GetRemoteValue(kStoreLinkKey));
}

bool RateMePopUp::UserRated() {
  // Loaded on the first question and cached; SetUserRated updates the cache and the store
  // together, so the two agree.
  if (!userRated_) userRated_ = UserDataManager::Instance().LoadBool(kRatedKey, false);
  return *userRated_;
}

void RateMePopUp::SetUserRated() {
  userRated_ = true;
  UserDataManager::Instance().Save(kRatedKey, true);
}

void RateMePopUp::Attemp() {
  if (canShow && !UserRated() && showWindow) showWindow();
}

void RateMePopUp::UserClickedRate(int stars) {
  if (stars < 1 || stars > 5) return;
  // Saved before the store is tried, so a page that fails to open does not bring the question
  // back.
  SetUserRated();
  if (stars >= 4) {
    // An empty openUrl counts as a failed start and gives the same warning.
    const bool started = openUrl && openUrl(ApplLink);
    if (!started) ::Engine::Console::Warning("RateMePopUp: the store page could not be opened: " + ApplLink);
  }
  HideWindow();
}

void RateMePopUp::BackButtonClicked() { HideWindow(); }

void RateMePopUp::BackKeyPressed() {
  if (shown_) HideWindow();
}

// Only asks the window to hide; shown_ stays true until the window reports back through Hidden.
void RateMePopUp::HideWindow() {
  if (hideWindow) hideWindow();
}

void RateMePopUp::Hidden() {
  shown_ = false;
  if (omitNextInterstitial) omitNextInterstitial();
}

}  // namespace Game::Screens
