/*
 * Answers remote-configuration calls by reading a JSON source and telling a listener how it went.
 * A call takes its listener handle on the caller's thread and leaves the answer to a worker
 * thread; a web fetch passes through the HTTP client first and then returns to that worker. Both
 * kinds of fetch end in Answer, which replaces the active entries and posts success, or in Fail,
 * which leaves them alone and posts failure. A fetch made before initialize fails without reading
 * anything.
 */
#include "platform/desktop/remote_config_plugin.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "engine/net/http_client.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/plugin_instance.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/desktop/remote_config_answer.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Platform {
namespace {

constexpr const char* kInitializeSucceeded = "InitializeSucceeded";
constexpr const char* kFetchSucceeded = "FetchSucceeded";
constexpr const char* kFetchFailed = "FetchFailed";
constexpr const char* kLogTag = "Desktop remote config: ";

using Entries = RemoteConfigEntries;

// Fetch takes a source without one of these lower-case prefixes as a file path.
bool IsWebAddress(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Addresses may carry keys in their query; logs show the address without it.
std::string ForLog(const std::string& source) { return source.substr(0, source.find_first_of("?#")); }

std::string TooLarge(std::uint64_t size) {
  return std::to_string(size) + " bytes, larger than the limit of " +
         std::to_string(RemoteConfigPlugin::kMaxAnswerBytes) + " bytes";
}

// A time-out of zero or below would mean none at all: a source that never answers would hold the
// fetch for good.
double TimeoutSeconds() {
  const double seconds =
      DesktopSettings::Number(RemoteConfigPlugin::kTimeoutSetting, RemoteConfigPlugin::kDefaultTimeoutSeconds);
  // The finite check also turns away NaN and infinity, which could not be converted to whole
  // milliseconds later.
  if (std::isfinite(seconds) && seconds > 0) return seconds;
  Engine::Console::Warning(std::string(kLogTag) + RemoteConfigPlugin::kTimeoutSetting + " of " +
                           std::to_string(seconds) + " is no time-out; using " +
                           std::to_string(static_cast<int>(RemoteConfigPlugin::kDefaultTimeoutSeconds)) + " seconds");
  return RemoteConfigPlugin::kDefaultTimeoutSeconds;
}

// A snapshot: the list is built from its own copy of the entries, so a later fetch does not change
// a list already handed out.
class EntryList final : public NativeObject {
 public:
  explicit EntryList(Entries entries) : NativeObject(RemoteConfigPlugin::kEntryListClass) {
    for (auto& [key, value] : entries) items_.push_back(MakeEntry(std::move(key), std::move(value)));
    Define("size", [this](const NativeArgs& args) {
      NativeArgReader reader("size", args, 0);
      return NativeValue{static_cast<std::int32_t>(items_.size())};
    });
    Define("get", [this](const NativeArgs& args) {
      NativeArgReader reader("get", args, 1);
      const auto index = reader.Get<std::int32_t>(0);
      // The sign is tested before the cast, because -1 as an unsigned size would be a huge number.
      // With three items, 0 to 2 are accepted and 3 throws.
      if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        throw NativeCallError("ConfigEntryList.get: index " + std::to_string(index) + " out of range");
      }
      return NativeValue{items_[static_cast<std::size_t>(index)]};
    });
  }

 private:
  class Entry final : public NativeObject {
   public:
    Entry(std::string key, std::string value) : NativeObject(RemoteConfigPlugin::kEntryClass) {
      SetField("key", std::move(key));
      SetField("value", std::move(value));
    }
  };

  static NativeObjectPtr MakeEntry(std::string key, std::string value) {
    return std::make_shared<Entry>(std::move(key), std::move(value));
  }

  std::vector<NativeObjectPtr> items_;
};

class RemoteConfigObject final : public NativeObject {
 public:
  RemoteConfigObject() : NativeObject(RemoteConfigPlugin::kClassName) {
    Define("setEngineProxyListener", [this](const NativeArgs& args) {
      NativeArgReader reader("setEngineProxyListener", args, 1);
      auto handle = NativeListenerHandle::Require(reader.Raw(0), RemoteConfigPlugin::kListenerInterface,
                                                  "setEngineProxyListener");
      // Only the exchange is locked. A fetch already under way keeps the handle it copied and
      // answers the listener it began with.
      std::lock_guard lock(mutex_);
      listener_ = std::move(handle);
      return NativeValue{};
    });
    Define("initialize", [this](const NativeArgs& args) {
      NativeArgReader reader("initialize", args, 1);
      // The minimum fetch interval is taken and not applied: every fetch reads its source again.
      reader.Get<std::int64_t>(0);
      Initialize();
      return NativeValue{};
    });
    Define("fetch", [this](const NativeArgs& args) {
      NativeArgReader reader("fetch", args, 0);
      Fetch();
      return NativeValue{};
    });
    Define("getConfigEntries", [this](const NativeArgs& args) {
      NativeArgReader reader("getConfigEntries", args, 0);
      std::lock_guard lock(mutex_);
      // The list is empty until a fetch has succeeded.
      return NativeValue{NativeObjectPtr(std::make_shared<EntryList>(active_))};
    });
  }

  // Copies the entries under the lock, since the worker may replace them meanwhile; the map
  // returns them sorted by key.
  std::map<std::string, std::string> Active() {
    std::lock_guard lock(mutex_);
    return {active_.begin(), active_.end()};
  }

 private:
  // An expired listener brings a warning but stops nothing: the fetch still runs, and its entries
  // can be read through getConfigEntries.
  NativeListenerHandle Listener(const char* call) {
    std::lock_guard lock(mutex_);
    if (listener_.Expired()) Engine::Console::Warning(std::string(kLogTag) + call + " without a listener: nothing hears the answer");
    return listener_;
  }

  void Initialize() {
    auto listener = Listener("initialize");
    {
      std::lock_guard lock(mutex_);
      // Set before the answer is posted, so a listener that calls fetch on hearing
      // InitializeSucceeded finds it true.
      initialized_ = true;
    }
    worker_.Post([listener] { listener.Post(kInitializeSucceeded); });
  }

  void Fetch() {
    auto listener = Listener("fetch");
    bool initialized = false;
    {
      std::lock_guard lock(mutex_);
      initialized = initialized_;
    }
    if (!initialized) {
      // Failing on the worker, not here, keeps this answer behind those of the work posted
      // earlier.
      worker_.Post([this, listener] { Fail(listener, "fetch before initialize"); });
      return;
    }
    // Read at each fetch and on the caller's thread, so a changed setting counts from the next
    // fetch on and never alters one already started.
    const auto source = DesktopSettings::Text(RemoteConfigPlugin::kSourceSetting, RemoteConfigPlugin::kDefaultSource);
    // Only the web path uses the time-out, but it is read before the branch, so an unusable value
    // is warned about for a file source too.
    const auto timeout = TimeoutSeconds();
    if (IsWebAddress(source)) {
      FetchFromWeb(listener, source, timeout);
    } else {
      auto path = std::filesystem::path(source);
      if (path.is_relative()) path = Engine::AppPaths::PersistentDataPath() / path;
      worker_.Post([this, listener, path] { FetchFromFile(listener, path); });
    }
  }

  // Runs on the worker. Each failed check calls Fail and returns, so one fetch gives one answer.
  void FetchFromFile(const NativeListenerHandle& listener, const std::filesystem::path& path) {
    std::error_code error;
    // The error code keeps a failed lookup from throwing on the worker. A missing path and a
    // folder both end here.
    if (!std::filesystem::is_regular_file(path, error)) {
      Fail(listener, "no file " + path.string());
      return;
    }
    // Checked before the file is opened, so an oversized one is never loaded. The limit is 4 <<
    // 20, or 4194304 bytes: a file of exactly that size passes, one byte more fails. If the size
    // cannot be found, the attempt to open the file decides.
    if (const auto size = std::filesystem::file_size(path, error); !error && size > RemoteConfigPlugin::kMaxAnswerBytes) {
      Fail(listener, path.string() + " is " + TooLarge(size));
      return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Fail(listener, "cannot read " + path.string() + ": " + std::generic_category().message(errno));
      return;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
      Fail(listener, "cannot read " + path.string());
      return;
    }
    Answer(listener, text.str(), path.string());
  }

  void FetchFromWeb(const NativeListenerHandle& listener, const std::string& address, double timeoutSeconds) {
    auto request = Engine::HttpRequest::Get(address);
    // Multiplied before the cast, so that fractions of a second count: 1.5 seconds gives 1500
    // milliseconds.
    request.timeout = std::chrono::milliseconds(static_cast<std::int64_t>(timeoutSeconds * 1000.0));
    request.maxBodyBytes = RemoteConfigPlugin::kMaxAnswerBytes;
    // Made at the first web fetch and then kept, so a plug-in that reads only files never has a
    // client.
    if (!http_) http_ = std::make_unique<Engine::HttpClient>();
    // The client answers on the main thread; the reading and the answer go back to the plug-in's own
    // thread, as for a file.
    http_->Send(std::move(request), [this, listener, address](const Engine::HttpResult& result) {
      if (!result.Ok()) {
        // The reason is copied into the task, as is the body below, because the task runs later
        // and must not rely on the referenced result.
        worker_.Post([this, listener, address, reason = result.FailureText()] {
          Fail(listener, ForLog(address) + ": " + reason);
        });
        return;
      }
      worker_.Post([this, listener, address, body = result.body] { Answer(listener, body, ForLog(address)); });
    });
  }

  // Runs on the worker for both kinds of source; `where` serves only to name the source in a
  // failure's log line.
  void Answer(const NativeListenerHandle& listener, const std::string& text, const std::string& where) {
    std::string error;
    // Parsed before the lock is taken, so a large answer does not hold up getConfigEntries.
    auto entries = ParseRemoteConfigAnswer(text, error);
    if (!entries) {
      Fail(listener, where + ": " + error);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // Stored before success is posted, so a listener that asks for the entries at once gets the
      // new ones. The whole list is replaced: a key absent from the new answer is gone.
      active_ = std::move(*entries);
    }
    listener.Post(kFetchSucceeded);
  }

  // The reason goes to the log alone; the listener hears only that the fetch failed.
  void Fail(const NativeListenerHandle& listener, const std::string& reason) {
    Engine::Console::Warning(std::string(kLogTag) + "fetch failed: " + reason);
    listener.Post(kFetchFailed);
  }

  // Guards the listener, the initialized flag and the active entries. The worker and the client
  // are used without it.
  std::mutex mutex_;
  NativeListenerHandle listener_;
  bool initialized_ = false;
  Entries active_;
  // Declared last, so they stop first: the client drops its undelivered answers, then the worker
  // finishes, before the state their work reads goes away.
  PluginWorker worker_{"remote config"};
  std::unique_ptr<Engine::HttpClient> http_;
};

// A function-local static, so the holder is made on the first call and its construction is
// thread-safe.
PluginInstance<RemoteConfigObject>& Instance() {
  static PluginInstance<RemoteConfigObject> instance;
  return instance;
}

NativeValue GetInstance(const NativeArgs& args) { return Instance().GetInstance(args); }

}  // namespace

void RemoteConfigPlugin::Register() {
  // Its thread, listeners and records belong to the run that registered it.
  ::Engine::RunState::Add("Platform.RemoteConfigPlugin", &RemoteConfigPlugin::Reset);
  NativeClass::Register({.name = kClassName, .statics = {{"getInstance", GetInstance}}});
}

void RemoteConfigPlugin::Reset() {
  // Dropped here, outside the holder's lock.
  auto instance = Instance().Release();
}

std::map<std::string, std::string> RemoteConfigPlugin::ActiveEntries() {
  // Without a current object the result is an empty map.
  auto instance = Instance().Current();
  return instance ? instance->Active() : std::map<std::string, std::string>{};
}

}  // namespace Platform
