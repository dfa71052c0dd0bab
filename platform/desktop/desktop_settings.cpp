/*
 * Turns a dotted key into a JSON value and then into the type the caller wants. Value tries its
 * sources in turn, and a null from the environment or the file means that the source has nothing
 * to say; the typed reads turn a final null into the caller's default without a word. Test values
 * and logged complaints share one mutex, which is held only around the containers themselves.
 */
#include "platform/desktop/desktop_settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/bounded_json.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"

namespace Platform {
namespace {

constexpr std::string_view kEnvironmentPrefix = "ROPE_DUEL_";

// The mutex guards both containers. The transparent comparison lets Value search by string_view
// without building a string first.
struct TestValues {
  std::mutex mutex;
  std::map<std::string, nlohmann::json, std::less<>> values;
  std::set<std::string> warned;
};

TestValues& State() {
  static TestValues state;
  // Test values and complaints are for the run that set or made them.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Platform.DesktopSettings", &DesktopSettings::ClearForTests), true);
  return state;
}

// Each distinct complaint once per process: a broken file is read at every plug-in call.
void WarnOnce(const std::string& message) {
  // The lock ends before the console is called, so whatever a warning sets off can read settings
  // again without blocking on this mutex.
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (!state.warned.insert(message).second) return;
  }
  Engine::Console::Warning(message);
}

nlohmann::json FromFile(std::string_view key) {
  const auto path = DesktopSettings::FilePath();
  std::error_code error;
  // A missing file is the normal case and gives no warning; the error_code overload keeps a
  // failing check from throwing.
  if (!std::filesystem::exists(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    WarnOnce("Desktop plug-in settings: " + path.string() + " cannot be read (" +
             std::generic_category().message(errno) + "); using defaults");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string problem;
  auto document = Engine::ParseBoundedJson(text.str(), problem);
  if (!document || !document->is_object()) {
    WarnOnce("Desktop plug-in settings: " + path.string() + " is not a JSON object" +
             (problem.empty() ? std::string() : " (" + problem + ")") + "; using defaults");
    return nullptr;
  }
  // Walks one object level per dotted part. For "remoteConfig.source" the first pass takes
  // characters 0 to 11 and sets start to 13; the second finds no dot, so end is the size, 19, and
  // start becomes 20, which ends the loop. A missing part, or a parent that is not an object,
  // gives null.
  const nlohmann::json* node = &*document;
  std::size_t start = 0;
  while (start <= key.size()) {
    const auto end = std::min(key.find('.', start), key.size());
    const std::string part(key.substr(start, end - start));
    if (!node->is_object() || !node->contains(part)) return nullptr;
    node = &(*node)[part];
    start = end + 1;
  }
  return *node;
}

nlohmann::json FromEnvironment(std::string_view key) {
  const auto name = DesktopSettings::EnvironmentName(key);
  const char* text = std::getenv(name.c_str());
  if (text == nullptr) return nullptr;
  std::string problem;
  auto parsed = Engine::ParseBoundedJson(text, problem);
  // Since JSON wins, a text setting whose value looks like a number needs its quotes in the
  // environment: 123 arrives as a number and makes Text fall back, while "123" with quotes arrives
  // as text.
  if (parsed) return std::move(*parsed);
  // Plain words are expected to fail as JSON and pass silently; only text nested beyond the depth
  // limit is worth a warning.
  if (Engine::JsonNestingDepth(text) > Engine::kMaxJsonDepth) {
    WarnOnce("Desktop plug-in setting " + name + " is " + problem + "; it is read as text");
  }
  return std::string(text);
}

// The value is part of the message, so changing a setting from one wrong value to another is
// reported again.
void WarnKind(std::string_view key, const nlohmann::json& value, std::string_view wanted) {
  // An environment value taken as text may be any bytes; the line shows them, not an exception.
  WarnOnce("Desktop plug-in setting " + std::string(key) + " should be " + std::string(wanted) + ", not " +
           value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "; using the default");
}

}  // namespace

std::string DesktopSettings::EnvironmentName(std::string_view key) {
  std::string name(kEnvironmentPrefix);
  char previous = '.';
  for (const char c : key) {
    if (c == '.') {
      name += '_';
    } else {
      const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
      // A capital starts a new word only after a lower-case letter: "device.isoCountry" ends in
      // DEVICE_ISO_COUNTRY, and a run of capitals stays together. Different keys can meet in one
      // name, as "a.bC" and "a.b.c" both end in A_B_C.
      if (upper && previous != '.' && std::islower(static_cast<unsigned char>(previous))) name += '_';
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    previous = c;
  }
  return name;
}

std::filesystem::path DesktopSettings::FilePath() { return Engine::AppPaths::PersistentDataPath() / kFileName; }

nlohmann::json DesktopSettings::Value(std::string_view key) {
  {
    // The block releases the mutex before the other sources are read, because their warnings lock
    // it again. A test value of null also returns here, which hides the environment and the file
    // and yields the default.
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (const auto found = state.values.find(key); found != state.values.end()) return found->second;
  }
  if (auto value = FromEnvironment(key); !value.is_null()) return value;
  return FromFile(key);
}

bool DesktopSettings::Bool(std::string_view key, bool fallback) {
  const auto value = Value(key);
  if (value.is_null()) return fallback;
  if (value.is_boolean()) return value.get<bool>();
  // Lets an environment variable set to 1 or 0 act as a switch; 2 or 1.0 is reported and gives the
  // fallback.
  if (value.is_number_integer() && (value == 0 || value == 1)) return value == 1;
  WarnKind(key, value, "true or false");
  return fallback;
}

double DesktopSettings::Number(std::string_view key, double fallback) {
  const auto value = Value(key);
  if (value.is_null()) return fallback;
  if (value.is_number()) return value.get<double>();
  WarnKind(key, value, "a number");
  return fallback;
}

std::string DesktopSettings::Text(std::string_view key, std::string fallback) {
  const auto value = Value(key);
  if (value.is_null()) return fallback;
  if (value.is_string()) return value.get<std::string>();
  WarnKind(key, value, "a text");
  return fallback;
}

void DesktopSettings::SetForTests(std::string key, nlohmann::json value) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.values[std::move(key)] = std::move(value);
}

void DesktopSettings::ClearForTests() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.values.clear();
  // A test that writes a broken file expects its complaint, whatever ran before it.
  state.warned.clear();
}

}  // namespace Platform
