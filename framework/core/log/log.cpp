#include "framework/core/log/log.h"

#include "engine/core/console.h"

namespace Velmora {

// Until the filtered logger is configured, everything reaches the engine console.
void Log::Info(std::string_view message) { Engine::Console::Info(message); }
void Log::Warning(std::string_view message) { Engine::Console::Warning(message); }
void Log::Error(std::string_view message) { Engine::Console::Error(message); }

}  // namespace Velmora
