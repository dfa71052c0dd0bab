#include "platform/desktop/remote_config_plugin.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/net/http_client.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/plugin_instance.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Platform {
namespace {

constexpr const char* kInitializeSucceeded = "InitializeSucceeded";
constexpr const char* kFetchSucceeded = "FetchSucceeded";
constexpr const char* kFetchFailed = "FetchFailed";
constexpr const char* kLogTag = "Desktop remote config: ";

using Entries = std::vector<std::pair<std::string, std::string>>;

bool IsWebAddress(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Addresses may carry keys in their query; logs show the address without it.
std::string ForLog(const std::string& source) { return source.substr(0, source.find_first_of("?#")); }

// The entries of a JSON object; text values as they are, other values as their JSON text.
std::optional<Entries> ParseEntries(const std::string& text, std::string& error) {
  auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "the source is not a JSON object";
    return std::nullopt;
  }
  Entries entries;
  for (const auto& [key, value] : document.items()) {
    entries.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return entries;
}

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
      return NativeValue{NativeObjectPtr(std::make_shared<EntryList>(active_))};
    });
  }

  std::map<std::string, std::string> Active() {
    std::lock_guard lock(mutex_);
    return {active_.begin(), active_.end()};
  }

 private:
  NativeListenerHandle Listener(const char* call) {
    std::lock_guard lock(mutex_);
    if (listener_.Expired()) Engine::Console::Warning(std::string(kLogTag) + call + " without a listener: nothing hears the answer");
    return listener_;
  }

  void Initialize() {
    auto listener = Listener("initialize");
    {
      std::lock_guard lock(mutex_);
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
      worker_.Post([this, listener] { Fail(listener, "fetch before initialize"); });
      return;
    }
    const auto source = DesktopSettings::Text(RemoteConfigPlugin::kSourceSetting, RemoteConfigPlugin::kDefaultSource);
    const auto timeout = DesktopSettings::Number(RemoteConfigPlugin::kTimeoutSetting,
                                                 RemoteConfigPlugin::kDefaultTimeoutSeconds);
    if (IsWebAddress(source)) {
      FetchFromWeb(listener, source, timeout);
    } else {
      auto path = std::filesystem::path(source);
      if (path.is_relative()) path = Engine::AppPaths::PersistentDataPath() / path;
      worker_.Post([this, listener, path] { FetchFromFile(listener, path); });
    }
  }

  void FetchFromFile(const NativeListenerHandle& listener, const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      Fail(listener, "no file " + path.string());
      return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
      Fail(listener, "cannot read " + path.string());
      return;
    }
    Answer(listener, text.str(), path.string());
  }

  void FetchFromWeb(const NativeListenerHandle& listener, const std::string& address, double timeoutSeconds) {
    auto request = Engine::HttpRequest::Get(address);
    request.timeout = std::chrono::milliseconds(static_cast<std::int64_t>(timeoutSeconds * 1000.0));
    if (!http_) http_ = std::make_unique<Engine::HttpClient>();
    // The client answers on the main thread; the reading and the answer go back to the plug-in's own
    // thread, as for a file.
    http_->Send(std::move(request), [this, listener, address](const Engine::HttpResult& result) {
      if (!result.Ok()) {
        const auto reason = result.Answered() ? "status " + std::to_string(result.statusCode)
                                              : std::string(Engine::ToString(result.error));
        worker_.Post([this, listener, address, reason] { Fail(listener, ForLog(address) + ": " + reason); });
        return;
      }
      worker_.Post([this, listener, address, body = result.body] { Answer(listener, body, ForLog(address)); });
    });
  }

  void Answer(const NativeListenerHandle& listener, const std::string& text, const std::string& where) {
    std::string error;
    auto entries = ParseEntries(text, error);
    if (!entries) {
      Fail(listener, where + ": " + error);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      active_ = std::move(*entries);
    }
    listener.Post(kFetchSucceeded);
  }

  void Fail(const NativeListenerHandle& listener, const std::string& reason) {
    Engine::Console::Warning(std::string(kLogTag) + "fetch failed: " + reason);
    listener.Post(kFetchFailed);
  }

  std::mutex mutex_;
  NativeListenerHandle listener_;
  bool initialized_ = false;
  Entries active_;
  // Declared last, so they stop first: the client drops its undelivered answers, then the worker
  // finishes, before the state their work reads goes away.
  PluginWorker worker_{"remote config"};
  std::unique_ptr<Engine::HttpClient> http_;
};

PluginInstance<RemoteConfigObject>& Instance() {
  static PluginInstance<RemoteConfigObject> instance;
  return instance;
}

NativeValue GetInstance(const NativeArgs& args) { return Instance().GetInstance(args); }

}  // namespace

void RemoteConfigPlugin::Register() {
  NativeClass::Register({.name = kClassName, .statics = {{"getInstance", GetInstance}}});
}

void RemoteConfigPlugin::Reset() {
  // Dropped here, outside the holder's lock.
  auto instance = Instance().Release();
}

std::map<std::string, std::string> RemoteConfigPlugin::ActiveEntries() {
  auto instance = Instance().Current();
  return instance ? instance->Active() : std::map<std::string, std::string>{};
}

}  // namespace Platform
