#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/resource_request.h"

namespace Engine {

// The packaged resources: read-only files below AppPaths::DataPath() (the project's resources/
// folder), named by a path relative to it with '/' between folders and without the file's
// extension: "Core/config" is resources/Core/config.json.
//
// A name matches the file with exactly that name or that name plus one extension ("config" matches
// "config" and "config.json", not "config.old.json"). Extensions carry no meaning of their own, so
// two files that match one name (config.json and config.txt) make the name ambiguous: the load
// fails with an error that lists them rather than picking one by an order nobody remembers.
//
// Paths are checked before any file is touched: an empty path, an absolute path or a ".." step is
// refused with an error, so a name that came from outside cannot read beyond the folder. A missing
// resource is logged once and reads as empty.
//
// Synchronous loads run on the calling thread; LoadAsync reads on the worker pool.
class Resources {
 public:
  // The file a resource name denotes, or empty (logged) when it is invalid, missing or ambiguous.
  static std::optional<std::filesystem::path> Find(std::string_view path);

  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  // The file as UTF-8 text; a leading byte-order mark is dropped.
  static std::optional<std::string> LoadText(std::string_view path);
  // The file parsed as JSON; text that is not JSON is logged and reads as empty.
  static std::optional<nlohmann::json> LoadJson(std::string_view path);

  static ResourceRequest LoadAsync(std::string_view path);

  // The same loads without the log line: the reason comes back in `error`. For callers that add
  // their own context to the message.
  static std::optional<std::filesystem::path> Find(std::string_view path, std::string& error);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path, std::string& error);
  static std::optional<nlohmann::json> LoadJson(std::string_view path, std::string& error);
};

}  // namespace Engine
