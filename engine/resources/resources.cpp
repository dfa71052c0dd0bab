/*
 * Resolves resource paths to files under the data folder and reads them as bytes, text or JSON.
 * The loaders build on one another: Find checks the path and picks the file, ReadFile fetches it,
 * and the text and JSON forms convert the bytes. Overloads with an error parameter report through
 * it without logging, while those without one log the failure once. LoadAsync runs the same steps
 * on the worker pool and delivers its result through the main thread's queue.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"
#include "engine/resources/text_bytes.h"

namespace Engine {

namespace {
namespace fs = std::filesystem;

// Files are read in pieces of this size so that progress can move while a large one loads.
constexpr std::size_t kReadChunkBytes = 64 * 1024;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Empty when the path is acceptable, else why not.
std::string CheckPath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\0') != std::string_view::npos) return "the path contains a NUL character";
  if (path.front() == '/') return "absolute paths are not resource paths";
  std::size_t start = 0;
  // The <= allows one more round after a trailing slash. For "a/" the first step is "a" and start
  // becomes 2, equal to the size; the second step is then empty at the end, and the path is
  // refused as a folder. An empty step in the middle, as in "a//b", passes.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view step = path.substr(start, end - start);
    // Only a whole step of two dots is refused; a name such as "a..b" is fine.
    if (step == "..") return "\"..\" would leave the resources folder";
    if (step.empty() && end == path.size()) return "the path names a folder";
    start = end + 1;
  }
  return {};
}

// A file matches `name` when it is called exactly that, or that plus one extension.
bool MatchesName(const std::string& fileName, const std::string& name) {
  if (fileName == name) return true;
  // For the name "hero", "hero.png" matches. "hero." is too short to have an extension,
  // "heroes.png" lacks the dot in the right place, and "hero.tar.gz" has a second dot.
  if (fileName.size() <= name.size() + 1 || fileName.compare(0, name.size(), name) != 0) return false;
  if (fileName[name.size()] != '.') return false;
  return fileName.find('.', name.size() + 1) == std::string::npos;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file, std::string& error,
                                                  std::atomic<float>* progress = nullptr) {
  std::ifstream in(file, std::ios::binary);
  std::error_code sizeError;
  // The size only serves the reservation and the progress fraction; the loop below reads to the
  // end of the stream whatever it says.
  auto size = fs::file_size(file, sizeError);
  if (!in || sizeError) {
    error = "could not open " + file.string();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size);
  std::vector<char> chunk(kReadChunkBytes);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and sets the fail bit, yet gcount() still tells how
    // much arrived, so the tail is kept. A file of 150000 bytes comes in as 65536, 65536 and
    // 18928.
    auto got = static_cast<std::size_t>(in.gcount());
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (progress != nullptr && size > 0) {
      // Short of 1: a request reads as finished only once its result has reached the main thread.
      progress->store(std::min(0.99f, static_cast<float>(bytes.size()) / static_cast<float>(size)));
    }
  }
  // Reaching the end also leaves the stream in a failed state, so only bad() marks a real read
  // error.
  if (in.bad()) {
    error = "could not read " + file.string();
    return std::nullopt;
  }
  return bytes;
}

void LogError(std::string_view error) { Console::Error("Resources: " + std::string(error)); }
}  // namespace

std::optional<fs::path> Resources::Find(std::string_view path, std::string& error) {
  if (auto problem = CheckPath(path); !problem.empty()) {
    error = "refused resource path " + Quoted(path) + ": " + problem;
    return std::nullopt;
  }
  fs::path relative(path);
  fs::path folder = AppPaths::DataPath() / relative.parent_path();
  std::string name = relative.filename().string();
  std::vector<fs::path> matches;
  std::error_code listError;
  // The error_code forms keep a missing folder from throwing: the loop does not run, and the path
  // is reported as not found.
  for (fs::directory_iterator it(folder, listError), end; !listError && it != end; it.increment(listError)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && MatchesName(it->path().filename().string(), name)) {
      matches.push_back(it->path());
    }
  }
  if (matches.empty()) {
    error = "resource not found: " + Quoted(path);
    return std::nullopt;
  }
  if (matches.size() > 1) {
    // Directory order is unspecified; sorting keeps the message the same from run to run.
    std::sort(matches.begin(), matches.end());
    std::string names;
    for (const auto& match : matches) names += (names.empty() ? "" : ", ") + match.filename().string();
    error = "resource path " + Quoted(path) + " is ambiguous: it matches " + names;
    return std::nullopt;
  }
  return matches.front();
}

std::optional<fs::path> Resources::Find(std::string_view path) {
  std::string error;
  auto file = Find(path, error);
  if (!file) LogError(error);
  return file;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path, std::string& error) {
  auto file = Find(path, error);
  if (!file) return std::nullopt;
  return ReadFile(*file, error);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  std::string error;
  auto bytes = LoadBytes(path, error);
  if (!bytes) LogError(error);
  return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  // This overload has already logged a failure, so none is logged here.
  auto bytes = LoadBytes(path);
  if (!bytes) return std::nullopt;
  return TextFromBytes(*bytes);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path, std::string& error) {
  auto bytes = LoadBytes(path, error);
  if (!bytes) return std::nullopt;
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  auto json = nlohmann::json::parse(TextFromBytes(*bytes), nullptr, false);
  if (json.is_discarded()) {
    error = "resource " + Quoted(path) + " is not valid JSON";
    return std::nullopt;
  }
  return json;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  std::string error;
  auto json = LoadJson(path, error);
  if (!json) LogError(error);
  return json;
}

ResourceRequest Resources::LoadAsync(std::string_view path) {
  auto state = std::make_shared<ResourceRequest::State>();
  state->path = std::string(path);
  // Off the main thread this touches only the path, which no longer changes, and the atomic
  // progress. Capturing state by shared pointer keeps the read valid even if the caller drops
  // every request.
  auto read = [state] {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (auto file = Find(state->path, error)) bytes = ReadFile(*file, error, &state->progress);
    if (!bytes) LogError(error);
    PostToMainThread([state, bytes = std::move(bytes)]() mutable {
      // The result and the done flag are in place before Raise, so handlers see a finished
      // request.
      state->bytes = std::move(bytes);
      state->done = true;
      state->progress = 1.0f;
      state->completed.Raise(ResourceRequest(state));
    });
  };
  // If the pool refuses the job, the file is read on the calling thread, which blocks until it is
  // done; the result still goes through PostToMainThread.
  if (!WorkerPool::Shared().Post(read)) read();
  return ResourceRequest(state);
}

}  // namespace Engine
