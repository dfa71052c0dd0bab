#include "engine/input/screen.h"

#include <algorithm>

namespace Engine {

namespace {
int width = Screen::kDefaultWidth;
int height = Screen::kDefaultHeight;
float dpi = Screen::kDefaultDpi;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
float Screen::Dpi() { return dpi; }

void Screen::SetSize(int newWidth, int newHeight) {
  width = std::max(1, newWidth);
  height = std::max(1, newHeight);
}

void Screen::SetDpi(float newDpi) { dpi = std::max(0.0f, newDpi); }

}  // namespace Engine
