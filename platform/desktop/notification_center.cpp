/*
 * Keeps the registered notification channels and at most one scheduled notification in a JSON
 * file; nothing here displays a notification. The operations load the whole state, and the
 * changing ones edit that copy and save it back, so nothing is cached between calls as long as the
 * file is usable. Load and Save share a per-run map of files that could not be read or moved
 * aside: once a path is in it, both use the map and leave the file alone. A damaged file that can
 * be moved aside gives way to an empty state instead.
 */
#include "platform/desktop/notification_center.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/bounded_json.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "engine/storage/kept_aside.h"

namespace Platform {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::system_clock;

constexpr const char* kLogTag = "Desktop notifications: ";
constexpr const char* kWriteFailed = "Desktop notifications: could not write the schedule file ";
constexpr const char* kUnknownChannel = "no notification channel is registered as \"";

// Drops what is below a millisecond: 1234.5 ms after the epoch is stored as 1234.
std::int64_t ToMilliseconds(Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

Clock::time_point FromMilliseconds(std::int64_t milliseconds) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(milliseconds)));
}

// Only for a person reading the file; the milliseconds are what is read back.
std::string LocalText(Clock::time_point time) {
  const std::time_t seconds = Clock::to_time_t(time);
  std::tm local{};
  // Fills the caller's struct, whereas localtime shares one static result between threads.
  localtime_r(&seconds, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return text;
}

Json ChannelToJson(const NotificationChannel& channel) {
  return {{"id", channel.id},
          {"name", channel.name},
          {"description", channel.description},
          {"importance", static_cast<int>(channel.importance)},
          {"canBypassDnd", channel.canBypassDnd},
          {"canShowBadge", channel.canShowBadge},
          {"enableLights", channel.enableLights},
          {"enableVibration", channel.enableVibration},
          {"vibrationPattern", channel.vibrationPattern},
          {"lockScreenVisibility", static_cast<int>(channel.lockScreenVisibility)}};
}

// Only the id is required: without it at() throws and Load treats the file as damaged. Other
// missing keys take the defaults given here.
NotificationChannel ChannelFromJson(const Json& json) {
  NotificationChannel channel;
  channel.id = json.at("id").get<std::string>();
  channel.name = json.value("name", "");
  channel.description = json.value("description", "");
  channel.importance = static_cast<NotificationImportance>(json.value("importance", 3));
  channel.canBypassDnd = json.value("canBypassDnd", false);
  channel.canShowBadge = json.value("canShowBadge", false);
  channel.enableLights = json.value("enableLights", false);
  channel.enableVibration = json.value("enableVibration", false);
  channel.vibrationPattern = json.value("vibrationPattern", std::vector<std::int64_t>{});
  channel.lockScreenVisibility = static_cast<LockScreenVisibility>(json.value("lockScreenVisibility", 0));
  return channel;
}

Json ScheduledToJson(const ScheduledNotification& scheduled) {
  const auto& n = scheduled.notification;
  Json json = {{"id", scheduled.id},
               {"channelId", scheduled.channelId},
               {"title", n.title},
               {"text", n.text},
               {"smallIcon", n.smallIcon},
               {"largeIcon", n.largeIcon},
               {"fireTimeMs", ToMilliseconds(n.fireTime)},
               {"fireTime", LocalText(n.fireTime)},
               {"style", static_cast<int>(n.style)},
               {"shouldAutoCancel", n.shouldAutoCancel}};
  // Absent optional values are written as null, which ScheduledFromJson reads back as absent, the
  // same as a missing key.
  json["number"] = n.number ? Json(*n.number) : Json(nullptr);
  json["group"] = n.group ? Json(*n.group) : Json(nullptr);
  json["repeatIntervalSeconds"] = n.repeatInterval ? Json(n.repeatInterval->count()) : Json(nullptr);
  return json;
}

// Throws when id, channelId or fireTimeMs is missing; the readable fireTime text is ignored.
ScheduledNotification ScheduledFromJson(const Json& json) {
  ScheduledNotification scheduled;
  scheduled.id = json.at("id").get<int>();
  scheduled.channelId = json.at("channelId").get<std::string>();
  auto& n = scheduled.notification;
  n.title = json.value("title", "");
  n.text = json.value("text", "");
  n.smallIcon = json.value("smallIcon", "");
  n.largeIcon = json.value("largeIcon", "");
  n.fireTime = FromMilliseconds(json.at("fireTimeMs").get<std::int64_t>());
  n.style = static_cast<NotificationStyle>(json.value("style", 0));
  n.shouldAutoCancel = json.value("shouldAutoCancel", false);
  // contains comes first because operator[] on a const object needs the key to exist.
  if (json.contains("number") && !json["number"].is_null()) n.number = json["number"].get<int>();
  if (json.contains("group") && !json["group"].is_null()) n.group = json["group"].get<std::string>();
  if (json.contains("repeatIntervalSeconds") && !json["repeatIntervalSeconds"].is_null()) {
    n.repeatInterval = std::chrono::seconds(json["repeatIntervalSeconds"].get<std::int64_t>());
  }
  return scheduled;
}

struct Stored {
  NotificationCenter::State state;
  int lastId = 0;  // identifiers keep counting after a cancel, as the system's do
};

// Schedule files that could not be read, and the state the game asked for since, for this run: a
// file that may hold the player's schedule is never written over.
struct MemoryOnly {
  std::mutex mutex;
  std::map<std::filesystem::path, Stored> files;
};

// The clean-up is registered once, on first use, and can use memory without a capture because it
// is static.
MemoryOnly& Unreadable() {
  static MemoryOnly memory;
  // The next run reads the files again.
  [[maybe_unused]] static const bool forgottenWithTheRun = (::Engine::RunState::Add("Platform.NotificationCenter", [] {
                                                              std::lock_guard lock(memory.mutex);
                                                              memory.files.clear();
                                                            }),
                                                            true);
  return memory;
}

// Failures leave as exceptions, so Load handles bad JSON and a missing required key in one place.
Stored Parse(const std::string& text) {
  std::string problem;
  auto json = Engine::ParseBoundedJson(text, problem);
  if (!json) throw std::runtime_error(problem);
  Stored stored;
  for (const auto& channel : json->value("channels", Json::array())) {
    stored.state.channels.push_back(ChannelFromJson(channel));
  }
  if (json->contains("scheduled") && !(*json)["scheduled"].is_null()) {
    stored.state.scheduled = ScheduledFromJson((*json)["scheduled"]);
  }
  // A file without lastId starts counting from 0, so the next notification gets 1.
  stored.lastId = json->value("lastId", 0);
  return stored;
}

Stored Load() {
  const auto path = NotificationCenter::FilePath();
  {
    // The lock ends with this block; keepInMemory takes the same mutex, and locking it twice on
    // one thread is not allowed.
    auto& memory = Unreadable();
    std::lock_guard lock(memory.mutex);
    if (auto found = memory.files.find(path); found != memory.files.end()) return found->second;
  }
  // No file yet means an empty state, with nothing logged.
  if (!Engine::PathExists(path)) return {};
  auto keepInMemory = [&](const std::string& why) {
    Engine::Console::Error(std::string(kLogTag) + "the schedule file " + path.string() + " " + why +
                           "; it is left as it is and the schedule is kept in memory for this run");
    auto& memory = Unreadable();
    std::lock_guard lock(memory.mutex);
    // operator[] adds an empty entry, and its presence is what sends later loads and saves to
    // memory.
    return memory.files[path];
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return keepInMemory("cannot be read (" + std::generic_category().message(errno) + ")");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return keepInMemory("cannot be read");
  try {
    return Parse(text.str());
  } catch (const std::exception& error) {
    std::string problem;
    // Moving the file away frees the name for the next Save. If that fails, Save would overwrite
    // it, so the path goes to memory instead.
    const auto aside = Engine::KeepAside(path, problem);
    if (!aside) return keepInMemory("is damaged (" + std::string(error.what()) + ") and cannot be kept aside (" + problem + ")");
    Engine::Console::Warning(std::string(kLogTag) + "the schedule file is damaged (" + error.what() + "); kept it as " +
                             aside->string() + " and started afresh");
    // Channels and the last identifier are gone too: the game has to register its channels again,
    // and identifiers restart at 1.
    return {};
  }
}

void Save(const Stored& stored) {
  const auto path = NotificationCenter::FilePath();
  {
    auto& memory = Unreadable();
    std::lock_guard lock(memory.mutex);
    if (auto found = memory.files.find(path); found != memory.files.end()) {
      found->second = stored;
      return;
    }
  }
  Json channels = Json::array();
  for (const auto& channel : stored.state.channels) channels.push_back(ChannelToJson(channel));
  const Json json = {{"channels", std::move(channels)},
                     {"scheduled", stored.state.scheduled ? ScheduledToJson(*stored.state.scheduled) : Json(nullptr)},
                     {"lastId", stored.lastId}};
  // Written beside and renamed over, so a reader never sees half a schedule.
  auto temporary = path;
  temporary += ".tmp";
  std::error_code error;
  // A failure is not checked here; it shows when the stream below cannot write.
  std::filesystem::create_directories(path.parent_path(), error);
  {
    // The inner block closes the stream before the rename. If writing fails, the previous schedule
    // file stays as it was.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json.dump(2) << '\n';
    if (!out.flush()) {
      Engine::Console::Warning(std::string(kWriteFailed) + path.string());
      return;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) Engine::Console::Warning(std::string(kWriteFailed) + path.string() + " (" + error.message() + ")");
}

}  // namespace

void NotificationCenter::RegisterChannel(const NotificationChannel& channel) {
  auto stored = Load();
  auto& channels = stored.state.channels;
  // A channel with a known id is replaced in place, so registering again keeps the order and adds
  // no duplicate.
  auto it = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels.end()) {
    *it = channel;
  } else {
    channels.push_back(channel);
  }
  Save(stored);
}

void NotificationCenter::CancelAll() {
  auto stored = Load();
  // Channels and lastId stay: after a cancel with lastId 5 the next notification gets 6.
  stored.state.scheduled.reset();
  Save(stored);
}

int NotificationCenter::Schedule(const LocalNotification& notification, std::string_view channelId) {
  auto stored = Load();
  const auto& channels = stored.state.channels;
  // Thrown before the identifier advances or anything is saved, so a refused request leaves the
  // schedule as it was.
  if (std::none_of(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channelId; })) {
    throw NotificationError(std::string(kUnknownChannel) + std::string(channelId) + "\"");
  }
  const int id = ++stored.lastId;
  // There is a single slot, so this replaces a notification scheduled earlier.
  stored.state.scheduled = ScheduledNotification{id, std::string(channelId), notification};
  Save(stored);
  return id;
}

// Even a read can move a damaged file aside, since Load does so.
NotificationCenter::State NotificationCenter::Read() { return Load().state; }

std::optional<NotificationChannel> NotificationCenter::Channel(std::string_view id) {
  // The loop keeps the temporary State alive because it binds directly to its member; the match is
  // returned as a copy.
  for (auto& channel : Read().channels) {
    if (channel.id == id) return channel;
  }
  return std::nullopt;
}

std::filesystem::path NotificationCenter::FilePath() { return Engine::AppPaths::PersistentDataPath() / kFileName; }

}  // namespace Platform
