#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/core_service.h"
#include "framework/framework_modules.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/desktop/desktop_plugins.h"
#include "tests/framework/core/log_capture.h"
#include "tests/framework/core/run_folder.h"

namespace Velmora::Testing {

// What the service doubles do and what they saw: which fail, which wait to be completed by the
// test, and the order of their initialisations and deinitialisations.
struct ServiceScript {
  const TypeRegistry* registry = nullptr;
  std::vector<std::string> journal;
  std::set<std::string> failing;
  std::set<std::string> deferred;
  std::map<std::string, std::function<void()>> onInitialize;
  std::map<std::string, std::function<void(bool)>> pending;

  static ServiceScript& Current() {
    static ServiceScript script;
    return script;
  }
  std::string NameOf(const ICoreServiceBase& service) const {
    const TypeInfo* type = registry ? registry->Find(std::type_index(typeid(service))) : nullptr;
    return type ? type->FullName() : "?";
  }
  void Complete(const std::string& name, bool result) {
    auto done = std::move(pending.at(name));
    pending.erase(name);
    done(result);
  }
};

// An asynchronous service double; `Tag` only makes each double its own type.
template <typename Tag, typename... Interfaces>
class AsyncDouble : public AsyncCoreService, public Interfaces... {
 protected:
  void OnInitialize(std::function<void(bool)> done) override {
    ServiceScript& script = ServiceScript::Current();
    const std::string name = script.NameOf(*this);
    script.journal.push_back("init:" + name);
    if (auto hook = script.onInitialize.find(name); hook != script.onInitialize.end()) hook->second();
    if (script.deferred.contains(name)) {
      script.pending[name] = std::move(done);
      return;
    }
    done(!script.failing.contains(name));
  }
  void OnDeinitialize(std::function<void()> done) override {
    ServiceScript::Current().journal.push_back("deinit:" + ServiceScript::Current().NameOf(*this));
    done();
  }
};

// A synchronous double: a failing one throws, the only way a synchronous service can fail.
template <typename Tag, typename... Interfaces>
class SyncDouble : public CoreService, public Interfaces... {
 protected:
  void OnInitialize() override {
    ServiceScript& script = ServiceScript::Current();
    const std::string name = script.NameOf(*this);
    script.journal.push_back("init:" + name);
    if (auto hook = script.onInitialize.find(name); hook != script.onInitialize.end()) hook->second();
    if (script.failing.contains(name)) throw std::runtime_error("double failed");
  }
  void OnDeinitialize() override { ServiceScript::Current().journal.push_back("deinit:" + ServiceScript::Current().NameOf(*this)); }
};

// A consent double for start-up tests: it answers nothing.
template <typename Tag>
class ConsentServiceDouble : public AsyncDouble<Tag, Privacy::IConsentService> {
 public:
  Engine::Event<Privacy::ConsentType, Privacy::ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  Privacy::ConsentStatus GetConsentStatus(Privacy::ConsentType) const override { return Privacy::ConsentStatus::Unknown; }
  void SetConsentStatus(Privacy::ConsentType, Privacy::ConsentStatus) override {}
  Engine::Task<Privacy::ConsentViewResult> AskForConsentAsync(Privacy::ConsentType) override { return Unanswered(); }
  Engine::Task<Privacy::ConsentViewResult> OpenConsentManagementAsync() override { return Unanswered(); }

 private:
  static Engine::Task<Privacy::ConsentViewResult> Unanswered() {
    return Engine::Task<Privacy::ConsentViewResult>::FromResult(Privacy::ConsentViewResult::FromError("double"));
  }
  Engine::Event<Privacy::ConsentType, Privacy::ConsentStatus> changed_;
};

// A fresh run per test: its own data and resources folders, a shipped configuration written by the
// test, a test type registry behind Core, and a world for the services' scene objects. The end of
// the world ends the run: the store, the plug-ins and the framework's facade are forgotten then.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    // The game's own services reach their device plug-ins at start; the desktop ones stand in.
    Platform::RegisterDesktopPlugins();
    RegisterFrameworkModules();
    ServiceScript::Current() = {};
    ServiceScript::Current().registry = &registry_;
    WriteConfig("");
    // A test that let the shipped configuration start the framework on first touch may have left
    // it running, and the end of its run leaves a running framework alone; the facade refuses a
    // new registry until it is shut down.
    Core::ShutDown(true);
    Core::Reset(registry_);
    logs_.Clear();
  }
  ~StartupTest() override {
    Core::ShutDown(true);
    ServiceScript::Current() = {};
  }


  // The shipped configuration: "servicesFacade" members given as JSON text, the rest defaults.
  void WriteConfig(const std::string& servicesFacadeMembers, const std::string& otherNodes = "") {
    std::string text = "{\"servicesFacade\": {\"initializeCoreAutomatically\": false";
    if (!servicesFacadeMembers.empty()) text += ", " + servicesFacadeMembers;
    text += "}";
    if (!otherNodes.empty()) text += ", " + otherNodes;
    text += "}";
    std::ofstream(root_ / "resources" / "Core" / "config.json") << text;
  }

  // The implementation names in the order start-up reported them.
  std::vector<std::string> ReportedOrder(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : logs_.Entries()) {
      if (entry.message.rfind(prefix, 0) == 0) names.push_back(entry.message.substr(prefix.size(), entry.message.size() - prefix.size() - 1));
    }
    return names;
  }

  RunFolder folder_{"startup", true};
  const std::filesystem::path root_ = folder_.Root();
  LogCapture logs_;
  TypeRegistry registry_;
  Engine::World world_;
};

}  // namespace Velmora::Testing
