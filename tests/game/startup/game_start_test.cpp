/*
 * Starts the game in a test world and checks, from log lines, loaded scenes and a recording SDK
 * double, when the gameplay scene is asked for and when ads are started and cached. The fixture
 * registers the double, the start-up hook and the scenes before a test body runs. A test then
 * brings the framework up before or after world_.Start(), steps frames and reads the results. That
 * order decides which path the loader takes, so swapping the two calls changes what a test covers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "framework/core/services/core_service.h"
#include "game/content/gameplay_scene.h"
#include "game/content/loading_scene.h"
#include "game/foundation/controller/game_controller.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "tests/game/game_framework_fixture.h"

namespace GameTesting {
namespace {

using Velmora::Core;

// Stands in for the advertising SDK at its start-up seam and keeps what it was asked.
class RecordingSdk : public Game::IAdvertisingSdkStartup {
 public:
  void StartSdk() override { ++started; }
  void CacheAllAds() override { ++cached; }
  // Stores the action without running it, so whatever waits on it stays pending until a test calls
  // the stored function.
  void TryShowingIdfa(std::function<void()> action) override { idfaActions.push_back(std::move(action)); }

  int started = 0;
  int cached = 0;
  std::vector<std::function<void()>> idfaActions;
};

class GameStartTest : public GameFrameworkTest {
 protected:
  static constexpr double kDelta = 1.0 / 60.0;

  // sdk_ can be registered here because its default initialiser runs before the constructor body.
  GameStartTest() {
    Game::AdvertisingSdkStartup::Register(sdk_);
    GameController::InstallStartupHook(world_);
    Game::Content::RegisterGameScenes();
  }

  // Counts whole-message matches at Info level; a longer line that merely contains the text adds
  // nothing.
  std::size_t InfoCount(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.kind == Engine::LogKind::Info && entry.message == text;
    return count;
  }
  static int LoadedScenesNamed(std::string_view name) {
    int count = 0;
    for (Engine::Scene* scene : Engine::SceneManager::AllLoadedScenes()) count += scene->Name() == name;
    return count;
  }
  // Gives an empty string when no scene is active, so a comparison fails with a readable mismatch
  // instead of dereferencing null.
  static std::string ActiveSceneName() {
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    return active ? active->Name() : "";
  }
  // The active name alone would also pass with a second Gameplay scene loaded or LoadingScene left
  // behind, which the two counts rule out.
  void ExpectInGameplay() {
    EXPECT_EQ(ActiveSceneName(), "Gameplay");
    EXPECT_EQ(LoadedScenesNamed("Gameplay"), 1);
    EXPECT_EQ(LoadedScenesNamed("LoadingScene"), 0);
  }

  std::shared_ptr<RecordingSdk> sdk_ = std::make_shared<RecordingSdk>();
};

TEST_F(GameStartTest, AFrameworkAlreadyStartedLoadsTheGameplaySceneFromTheLoadersCreation) {
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  world_.Start();

  // The creation step ran Init: the scene is asked for before any frame.
  EXPECT_EQ(InfoCount("Load level"), 1u);
  EXPECT_EQ(sdk_->started, 1);
  ASSERT_NE(GameController::Existing(), nullptr);

  world_.StepFrames(3, kDelta);
  ExpectInGameplay();
  auto* bootstrap = Engine::FindObjectOfType<Bootstrap>(true);
  ASSERT_NE(bootstrap, nullptr);
  EXPECT_FALSE(bootstrap->Enabled());
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
  EXPECT_NE(Engine::SceneObject::Find("EventSystem"), nullptr);
  EXPECT_NE(Engine::SceneObject::Find("CanvasRoot"), nullptr);
}

TEST_F(GameStartTest, AFrameworkStartedLaterInitialisesTheLoaderExactlyOnce) {
  world_.Start();
  // The framework is still down here, so five frames must pass without a load request.
  world_.StepFrames(5, kDelta);
  EXPECT_EQ(InfoCount("Load level"), 0u);
  EXPECT_EQ(ActiveSceneName(), "LoadingScene");

  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  // 120 frames are two seconds at kDelta, which gives a repeated initialisation time to push the
  // counts below above 1.
  world_.StepFrames(120, kDelta);

  EXPECT_EQ(InfoCount("Load level"), 1u);
  EXPECT_EQ(sdk_->started, 1);
  ExpectInGameplay();
}

TEST_F(GameStartTest, AFailedFrameworkStartIsLoggedAndShownOnTheLoadingScreen) {
  using Duplicate = Velmora::Testing::ConsentServiceDouble<struct DuplicateConsentTag>;
  // Has to be registered before Core::Initialize(), which is then expected to leave the framework
  // uninitialised.
  registry_.Add<Duplicate>("Tests.DuplicateConsent").Base<Velmora::Privacy::IConsentService>().Base<Velmora::AsyncCoreService>();
  world_.Start();
  Core::Initialize();
  ASSERT_FALSE(Core::IsInitialized());
  world_.StepFrames(3, kDelta);

  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, std::string(GameLoader::kFrameworkFailedMessage)));
  auto* caption = Engine::SceneObject::Find(Game::Content::LoadingScene::kCaptionName);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<Engine::Text>()->GetText(), GameLoader::kFrameworkFailedCaption);
  EXPECT_EQ(ActiveSceneName(), "LoadingScene");
  EXPECT_EQ(sdk_->started, 0);
}

TEST_F(GameStartTest, LoadContentAgainNeverLoadsASecondGameplayScene) {
  Core::Initialize();
  world_.Start();
  auto* loader = Engine::FindObjectOfType<GameLoader>();
  ASSERT_NE(loader, nullptr);
  // Start-up has already asked for the scene, so neither this direct call nor the stored action
  // run below may add a second request.
  loader->LoadContent();
  loader->CheckIdfa();
  ASSERT_EQ(sdk_->idfaActions.size(), 1u);
  sdk_->idfaActions.front()();
  world_.StepFrames(3, kDelta);

  EXPECT_EQ(InfoCount("Load level"), 1u);
  ExpectInGameplay();
}

TEST_F(GameStartTest, WithoutAnAdvertisingSdkTheGameSaysSoOnceAndStillStarts) {
  Game::AdvertisingSdkStartup::Reset();
  Core::Initialize();
  world_.Start();
  int ran = 0;
  // Without an SDK the action must still run, and start-up and this call together may log the
  // message only once.
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++ran; });
  world_.StepFrames(3, kDelta);

  EXPECT_EQ(ran, 1);
  EXPECT_EQ(InfoCount(std::string(Game::AdvertisingSdkStartup::kNotInstalledMessage)), 1u);
  ExpectInGameplay();
}

TEST_F(GameStartTest, AdsAreCachedOnTheFirstSuccessfulLoadAfterInitOnly) {
  WriteRemote(R"({"VIDEO_VARIANT_1": "rewarded_a"})");
  StartUntilRemoteReady();
  world_.Start();
  EXPECT_EQ(sdk_->cached, 0);

  Fetch();
  EXPECT_EQ(sdk_->cached, 1);
  EXPECT_EQ(InfoCount("RemoteConfigFetchedSuccess"), 1u);
  // This fetch succeeds too, as the second success line shows, yet the cache count must stay at 1.
  Fetch();
  EXPECT_EQ(sdk_->cached, 1);
  EXPECT_EQ(InfoCount("RemoteConfigFetchedSuccess"), 2u);

  WriteRemote("not json");
  Fetch();
  EXPECT_EQ(InfoCount("RemoteConfigFetchedFail"), 1u);
}

TEST_F(GameStartTest, AdsAreCachedAtOnceWhenTheRemoteConfigurationLoadedBeforeInit) {
  WriteRemote(R"({"VIDEO_VARIANT_1": "rewarded_a"})");
  StartUntilRemoteReady();
  // The success arrives before world_.Start(), so the ads must be cached from a load that is
  // already over, without waiting for another.
  Fetch();
  world_.Start();
  EXPECT_EQ(sdk_->cached, 1);
  Fetch();
  EXPECT_EQ(sdk_->cached, 1);
}

TEST_F(GameStartTest, OnlyExceptionLogsSendTheirStackToCrashReporting) {
  Core::Initialize();
  world_.Start();
  // Start-up may have left records of its own; only those from this index on can belong to the
  // three logs below.
  auto before = Platform::CrashReportingPlugin::Records().size();
  Engine::Console::Warning("just a warning");
  Engine::Console::Error("just an error");
  Engine::Console::LogException(std::runtime_error("boom"));
  Platform::CrashReportingPlugin::Flush();

  std::vector<std::string> messages;
  auto records = Platform::CrashReportingPlugin::Records();
  for (std::size_t i = before; i < records.size(); ++i) {
    if (records[i].call == "logMessage") messages.push_back(std::get<std::string>(records[i].arguments.at(0)));
  }
  ASSERT_EQ(messages.size(), 1u);
  // The stack text, not the message.
  EXPECT_EQ(messages[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace GameTesting
