#include "app/quit_signals.h"

#include <signal.h>

#include <atomic>

namespace RopeDuel {

namespace {
// Lock-free, so the handler may store to it.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void OnSignal(int signal) { received.store(signal); }

void Install(int signal, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next one of the same kind takes the default action and ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(signal, &action, previous);
}
}  // namespace

QuitSignals::QuitSignals() {
  received.store(0);
  Install(SIGINT, &previousInterrupt);
  Install(SIGTERM, &previousTerminate);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGTERM, &previousTerminate, nullptr);
}

int QuitSignals::Received() { return received.load(); }

const char* QuitSignals::Name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace RopeDuel
