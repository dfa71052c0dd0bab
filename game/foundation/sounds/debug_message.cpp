/*
 * Gathers lines in one string shared by the whole process. Flush leaves the text in place, so
 * Clear has to start the next message and give it the new number.
 */
#include "game/foundation/sounds/debug_message.h"

#include "engine/core/console.h"

namespace {

std::string message;
int counter = 0;

}  // namespace

void DebugMessage::Add(std::string_view line) {
  message += line;
  message += '\n';
}

void DebugMessage::Clear() {
  message.clear();
  message += kIdPrefix;
  message += std::to_string(counter);
}

void DebugMessage::Flush() {
  Engine::Console::Info(message);
  ++counter;
}

const std::string& DebugMessage::Text() { return message; }
