#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Game::Screens {

// Whether a remote switch text reads as a boolean: "true" or "false" in any letter case, white
// space around it ignored; none for anything else.
std::optional<bool> ParseRemoteSwitch(std::string_view text);

// Whether the rate link may be opened: an https address or one of the store app's own scheme, with
// something after the scheme and no white space or control characters.
bool IsRateLinkAllowed(std::string_view link);

// The store page of the game's own identifier, on the store's web host.
std::string DefaultStoreLink();

// The popup that asks for one to five stars after a topped ladder. Any star count ends the asking
// for good; four or five open the store page; closing it (button or back key) only hides it. Every
// hide skips the next interstitial.
class RateMePopUp {
 public:
  static constexpr std::string_view kRatedKey = "RateMePopUpUserRated";
  static constexpr std::string_view kActiveKey = "rate_me_popup_active";
  static constexpr std::string_view kStoreLinkKey = "storeLink";

  std::string ApplLink = DefaultStoreLink();
  bool canShow = false;

  // What the popup does to its surroundings; the scene wires the window, the URL opener (which
  // answers whether it started) and the advertisement rules. Empty ones do nothing.
  std::function<void()> showWindow;
  std::function<void()> hideWindow;
  std::function<bool(const std::string&)> openUrl;
  std::function<void()> omitNextInterstitial;

  // Reads the remote switch and link (either may be absent).
  void ConfigIsReady(const std::optional<std::string>& active, const std::optional<std::string>& storeLink);
  // From the remote configuration itself.
  void ReadRemote();

  void Attemp();
  // Stars from 1 to 5; anything else is ignored.
  void UserClickedRate(int stars);
  void BackButtonClicked();
  // The window's own hooks.
  void Shown() { shown_ = true; }
  void Hidden();
  // The back key while the popup is shown.
  void BackKeyPressed();

  bool UserRated();
  bool IsShown() const { return shown_; }

 private:
  void SetUserRated();
  void HideWindow();

  std::optional<bool> userRated_;
  bool shown_ = false;
};

}  // namespace Game::Screens
