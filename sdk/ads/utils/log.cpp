/*
 * Hands messages to the engine's console as bare text, so a line's severity shows only if its
 * words say it.
 */
#include "sdk/ads/utils/log.h"

#include "engine/core/console.h"

namespace Tallwick::Zestplay::Utils {

void Log::Info(std::string_view message) { ::Engine::Console::Info(message); }
void Log::Warning(std::string_view message) { ::Engine::Console::Info(message); }
void Log::Error(std::string_view message) { ::Engine::Console::Info(message); }

}  // namespace Tallwick::Zestplay::Utils
