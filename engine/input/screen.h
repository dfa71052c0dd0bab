#pragma once

namespace Engine {

// The size of the drawing surface in pixels and its density. The window sets them when it opens
// and on resize; headless runs and tests set them directly. Main thread only.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 160.0f;

  static int Width();
  static int Height();
  // Dots per inch; 0 when the device does not report it.
  static float Dpi();

  // Sizes below 1 are taken as 1, so aspect ratios never divide by zero.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
};

}  // namespace Engine
