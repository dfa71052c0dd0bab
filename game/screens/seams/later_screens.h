#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "game/foundation/windows/window.h"

namespace Game::Shop {
struct SpecialOffer;
}

namespace Game::Screens {

// The windows that the first screens open but that are built later: the shop, the special offer and
// the car selection. Each joins by implementing one of these on its window; while one is absent the
// buttons that open it do nothing and the offer popup skips.
class IShopScreen {
 public:
  virtual ~IShopScreen() = default;
  virtual ::Utils::UI::Window& ScreenWindow() = 0;
};

class ISelectCarScreen {
 public:
  virtual ~ISelectCarScreen() = default;
  virtual ::Utils::UI::Window& ScreenWindow() = 0;
};

class ISpecialOfferScreen {
 public:
  virtual ~ISpecialOfferScreen() = default;
  // Shows the offer, hiding backWindow until the offer window is closed.
  virtual void Show(const std::shared_ptr<Shop::SpecialOffer>& offer, ::Utils::UI::Window* backWindow) = 0;
};

// The first implementation of I among the loaded objects, inactive ones included (a hidden window's
// object may be switched off); null when there is none or no world runs.
template <typename I>
I* FindScreen() {
  if (::Engine::World::TryCurrent() == nullptr) return nullptr;
  return ::Engine::FindObjectOfType<I>(true);
}

// The window of the shop or the car selection, or null.
template <typename I>
::Utils::UI::Window* FindScreenWindow() {
  auto* screen = FindScreen<I>();
  return screen ? &screen->ScreenWindow() : nullptr;
}

}  // namespace Game::Screens
