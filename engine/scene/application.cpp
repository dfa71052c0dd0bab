/*
 * Keeps device facts and the pause, focus and quit state in the current world, where the static
 * calls read and change them. Pause and focus changes are stored before they are broadcast, so
 * handlers already read the new value. Quit just sets a flag; SendQuit is what notifies
 * components.
 */
#include "engine/scene/application.h"

#include <unistd.h>

#include <array>

#include "engine/scene/world.h"

namespace Engine {

DeviceFacts DeviceFacts::Detect() {
  DeviceFacts facts;
  std::array<char, 256> host{};
  // One byte less than the buffer is offered, so the zeroed last byte still ends a name that was
  // cut short.
  if (gethostname(host.data(), host.size() - 1) == 0) facts.deviceName = host.data();
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Whole mebibytes, multiplied in 64 bits: 4194304 pages of 4096 bytes give 16384.
    facts.systemMemorySizeMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
#ifdef NDEBUG
  facts.isDevelopmentBuild = false;
#else
  facts.isDevelopmentBuild = true;
#endif
  return facts;
}

const std::string& Application::DeviceName() { return World::Current().App().facts.deviceName; }
int Application::SystemMemorySize() { return World::Current().App().facts.systemMemorySizeMb; }
bool Application::IsDevelopmentBuild() { return World::Current().App().facts.isDevelopmentBuild; }
void Application::SetDeviceFacts(DeviceFacts facts) { World::Current().App().facts = std::move(facts); }

int Application::TargetFrameRate() { return World::Current().Loop().TargetFrameRate(); }
void Application::SetTargetFrameRate(int framesPerSecond) { World::Current().Loop().SetTargetFrameRate(framesPerSecond); }

void Application::SetPaused(bool paused) {
  auto& world = World::Current();
  if (world.App().paused == paused) return;
  world.App().paused = paused;
  world.Lifecycles().Broadcast(Lifecycle::AppEvent::Pause, paused);
}

void Application::SetFocused(bool focused) {
  auto& world = World::Current();
  if (world.App().focused == focused) return;
  world.App().focused = focused;
  world.Lifecycles().Broadcast(Lifecycle::AppEvent::Focus, focused);
}

bool Application::IsPaused() { return World::Current().App().paused; }
bool Application::IsFocused() { return World::Current().App().focused; }

void Application::Quit() { World::Current().App().quitRequested = true; }
bool Application::QuitRequested() { return World::Current().App().quitRequested; }

void Application::SendQuit() {
  auto& world = World::Current();
  if (world.App().quitSent) return;
  // Set before the broadcast, so a handler that calls SendQuit again does not start a second one.
  world.App().quitSent = true;
  world.Lifecycles().Broadcast(Lifecycle::AppEvent::Quit);
}

}  // namespace Engine
