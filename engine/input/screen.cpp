/*
 * Holds the surface size and density in file-level variables that start at the defaults; the
 * setters limit what they store, and the first one called registers a reset for the end of the
 * run.
 */
#include "engine/input/screen.h"

#include <algorithm>

#include "engine/core/run_state.h"

namespace Engine {

namespace {
int width = Screen::kDefaultWidth;
int height = Screen::kDefaultHeight;
float dpi = Screen::kDefaultDpi;

// The next run's window (or test) sets its own screen; until then it has the defaults.
void KeptForTheRun() {
  // Only setters need this, as the values are still the defaults until one runs.
  [[maybe_unused]] static const bool added = (RunState::Add("Engine.Screen", [] {
                                                width = Screen::kDefaultWidth;
                                                height = Screen::kDefaultHeight;
                                                dpi = Screen::kDefaultDpi;
                                              }),
                                              true);
}
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
float Screen::Dpi() { return dpi; }

void Screen::SetSize(int newWidth, int newHeight) {
  KeptForTheRun();
  width = std::max(1, newWidth);
  height = std::max(1, newHeight);
}

void Screen::SetDpi(float newDpi) {
  KeptForTheRun();
  // Negative and NaN both become 0.
  dpi = std::max(0.0f, newDpi);
}

}  // namespace Engine
