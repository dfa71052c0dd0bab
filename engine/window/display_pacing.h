#pragma once

namespace Engine {

// How a window presents frames for the game's target frame rate. With vsync the display's refresh
// paces the frames wherever the target is the refresh rate or a whole fraction of it (a swap
// interval of 2 gives 60 frames a second on a 120 Hz display); elsewhere the frame loop waits for
// the target itself and the frame goes out at the next refresh.
struct DisplayPacing {
  int swapInterval = 0;
  // The loop does not wait: presenting does.
  bool displayPaces = false;
  bool operator==(const DisplayPacing&) const = default;
};

// `refreshRate` 0 or less: the display does not say. `targetFrameRate` 0 or less: as fast as it can.
DisplayPacing ChooseDisplayPacing(bool vsync, int refreshRate, int targetFrameRate);

}  // namespace Engine
