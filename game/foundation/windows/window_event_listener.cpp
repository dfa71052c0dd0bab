#include "game/foundation/windows/window_event_listener.h"

// The listener is header-only; this unit keeps its header compiled on its own.
