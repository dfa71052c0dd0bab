#pragma once

#include <memory>
#include <string_view>

namespace Game {

// The game's advertisement rules as the match needs them: the banner shown while a fight runs and
// hidden when it ends. The advertising SDK registers its implementation when it is part of the
// build; until then each call does nothing, and the first one says so once.
class IAdsBanner {
 public:
  virtual ~IAdsBanner() = default;
  // Shows the banner unless the first-session rule or the switch keeps it off.
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

class AdsBanner {
 public:
  static constexpr std::string_view kNotInstalledMessage =
      "Advertisement rules are not installed; the match shows no banner.";

  // Null unregisters.
  static void Register(std::shared_ptr<IAdsBanner> banner);
  static std::shared_ptr<IAdsBanner> Registered();

  static void ShowBanner();
  static void HideBanner();

  // Forgets the registration and the one "not installed" line, as a new process.
  static void Reset();
};

}  // namespace Game
