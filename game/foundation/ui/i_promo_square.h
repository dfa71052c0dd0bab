#pragma once

namespace Game {

// The menu's promotional square, as the loading window sees it. The cross-promotion module's
// component implements it; a scene without one simply has no square to hide or show.
class IPromoSquare {
 public:
  virtual ~IPromoSquare() = default;
  // Records that the square should be visible and brings one up when it can.
  virtual void Show() = 0;
  // Records that the square should not be visible and takes down any on screen.
  virtual void Hide() = 0;

  // The first active implementation in the loaded scenes, cached; null when the scene has none.
  static IPromoSquare* Instance();
};

}  // namespace Game
