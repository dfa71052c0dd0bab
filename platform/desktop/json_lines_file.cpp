/*
 * Creates the folder if needed, then opens the file and appends one record under a single lock, so
 * lines from different threads do not mix.
 */
#include "platform/desktop/json_lines_file.h"

#include <fstream>
#include <mutex>
#include <set>

#include "engine/core/console.h"

namespace Platform {

void AppendJsonLine(const std::filesystem::path& path, const nlohmann::json& record) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> failed;
  std::lock_guard lock(mutex);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  // Invalid UTF-8 becomes the replacement character; the default handler would throw.
  out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out.flush() && failed.insert(path).second) {
    Engine::Console::Error("Cannot append to " + path.string() + "; its records are kept in memory only");
  }
}

}  // namespace Platform
