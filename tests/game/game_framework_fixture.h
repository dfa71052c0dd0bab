#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/console.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/startup/advertising_sdk_startup.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/foundation/startup/game_loader.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/haptics.h"
#include "tests/framework/firebase/firebase_test_support.h"

namespace GameTesting {

// A real framework run for the game's facades and start-up: the game's framework modules, the
// desktop plug-ins (remote configuration from "remote.json" in the data folder) and a fresh world,
// whose end forgets the game's process-wide state as between two processes.
class GameFrameworkTest : public Velmora::Testing::FirebaseStartupTest {
 protected:
  static constexpr const char* kLocalizationNode = R"("localization": {
    "defaultLanguage": "English", "languages": [{"name": "English", "cultureInfoName": "en-US"}],
    "languageTranslationsCollection": {"english": {
      "notification_1": "one", "notification_2": "two", "notification_3": "three",
      "notification_4": "four", "notification_5": "five"}}})";

  GameFrameworkTest() {
    Engine::Console::SetEcho(false);
    WriteConfig("", kLocalizationNode);
  }
  ~GameFrameworkTest() override {
    world_.Shutdown();
    Velmora::Core::ShutDown(true);
    Engine::Console::SetEcho(true);
  }

  // The game's start-up flags forgotten as by a new process, for a test that starts a second run
  // inside its world (the end of the world does this by itself).
  static void ForgetGameProcess() {
    GameLoader::ResetForNewProcess();
    Game::RemoteConfig::Reset();
    Game::AdvertisingSdkStartup::Reset();
    Bootstrap::ResetSessionCounter();
  }

  std::shared_ptr<Velmora::Firebase::IFirebaseRemoteConfigService> RemoteService() const {
    return Velmora::Core::GetService<Velmora::Firebase::IFirebaseRemoteConfigService>();
  }

  // The framework started; the remote configuration has initialised but fetched nothing yet.
  void StartUntilRemoteReady() {
    Velmora::Core::Initialize();
    ASSERT_TRUE(Velmora::Core::IsInitialized());
    ASSERT_TRUE(PumpUntil([this] { return RemoteService()->IsRemoteConfigInitialized(); }));
  }

  // One fetch of "remote.json", waited for until it has been announced.
  void Fetch() {
    bool answered = false;
    auto service = RemoteService();
    Engine::Connection succeeded = service->RemoteConfigLoadingSucceeded().Connect(
        [&](const Velmora::Firebase::RemoteConfigTable&) { answered = true; });
    Engine::Connection failed = service->RemoteConfigLoadingFailed().Connect([&] { answered = true; });
    service->FetchRemoteConfig();
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
  }

  std::size_t ErrorCount(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.kind == Engine::LogKind::Error && entry.message == text;
    return count;
  }
};

}  // namespace GameTesting
