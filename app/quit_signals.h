#pragma once

namespace RopeDuel {

// SIGINT (Ctrl-C) and SIGTERM ask the game to quit, as closing its window does: the frame loop ends
// after the current frame and the game shuts down in order. A second signal of the same kind, while
// the shut-down is under way, ends the process at once (the handler is reset after its first call).
// Installed for the life of the object; the handlers before it come back afterwards.
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that asked to quit; 0 while none has.
  static int Received();
  static const char* Name(int signal);
};

}  // namespace RopeDuel
