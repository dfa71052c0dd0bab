#pragma once

#include <string>

namespace Engine {

// Facts about the device, injectable so tests and the settings can set them.
struct DeviceFacts {
  std::string deviceName;
  int systemMemorySizeMb = 0;
  bool isDevelopmentBuild = false;

  // The host name, the physical memory and whether this is a debug build.
  static DeviceFacts Detect();
};

struct ApplicationData {
  DeviceFacts facts = DeviceFacts::Detect();
  bool paused = false;
  bool focused = true;
  bool quitRequested = false;
  bool quitSent = false;
};

// The application as components see it: device facts, pause, focus and quit.
class Application {
 public:
  static const std::string& DeviceName();
  static int SystemMemorySize();
  static bool IsDevelopmentBuild();
  static void SetDeviceFacts(DeviceFacts facts);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // The platform reports pause and focus changes here; components receive OnApplicationPause and
  // OnApplicationFocus on the main thread. A report of the state already held is not repeated.
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  static bool IsPaused();
  static bool IsFocused();

  // Asks the real-time loop to end after the current frame; OnApplicationQuit reaches components
  // when the world shuts down (once).
  static void Quit();
  static bool QuitRequested();
  // Sends OnApplicationQuit to the enabled components unless it was sent already.
  static void SendQuit();
};

}  // namespace Engine
