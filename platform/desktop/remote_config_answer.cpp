/*
 * Turns a JSON object into a flat list of text pairs, or refuses it with a reason.
 */
#include "platform/desktop/remote_config_answer.h"

#include "engine/core/bounded_json.h"

namespace Platform {

std::optional<RemoteConfigEntries> ParseRemoteConfigAnswer(std::string_view text, std::string& error) {
  std::string problem;
  auto document = Engine::ParseBoundedJson(text, problem);
  if (!document || !document->is_object()) {
    error = "the source is not a JSON object" + (problem.empty() ? std::string() : " (" + problem + ")");
    return std::nullopt;
  }
  RemoteConfigEntries entries;
  entries.reserve(document->size());
  for (auto& [key, value] : document->items()) {
    // The text "on" is kept without its quotes, while a list such as [1, 2] becomes the text
    // [1,2].
    entries.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return entries;
}

}  // namespace Platform
