#include "game/duel/seams/ads_banner.h"

#include "engine/core/console.h"

namespace Game {

namespace {

struct BannerState {
  std::shared_ptr<IAdsBanner> banner;
  bool reportedMissing = false;
};

BannerState& State() {
  static BannerState state;
  return state;
}

// One line per process explains why no banner ever appears; a line per fight would drown the log.
void ReportMissing() {
  if (State().reportedMissing) return;
  State().reportedMissing = true;
  ::Engine::Console::Info(AdsBanner::kNotInstalledMessage);
}

}  // namespace

void AdsBanner::Register(std::shared_ptr<IAdsBanner> banner) { State().banner = std::move(banner); }

std::shared_ptr<IAdsBanner> AdsBanner::Registered() { return State().banner; }

void AdsBanner::ShowBanner() {
  if (auto banner = Registered()) {
    banner->ShowBanner();
  } else {
    ReportMissing();
  }
}

void AdsBanner::HideBanner() {
  if (auto banner = Registered()) {
    banner->HideBanner();
  } else {
    ReportMissing();
  }
}

void AdsBanner::Reset() { State() = {}; }

}  // namespace Game
