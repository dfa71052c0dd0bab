#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What static facades keep for one run of the game: the frame's input, the preference store's
// file, the plug-ins' records and threads, the framework's facade, the game's start-up flags. A
// World is one run, so when the outermost World ends every module's run state is forgotten here,
// in one place, and the next run (a test's next world) begins as a new process would; nobody has to
// remember a module's reset.
//
// A module adds its reset once, when its state is first used; adding a name again changes nothing.
// Resets run newest first, and each stands on its own: it forgets its module's state without
// calling on another module's. Safe from any thread.
class RunState {
 public:
  static void Add(std::string_view name, std::function<void()> reset);

  // Runs every reset. The outermost World calls it when it has shut down; one that throws is logged
  // and the rest still run.
  static void EndRun();

  // The names added so far, oldest first.
  static std::vector<std::string> Names();
};

}  // namespace Engine
