/*
 * Checks the button that plays a rewarded video, and the component that moves a row of images
 * along with live particles. The button tests run the advertising SDK over the desktop mediation
 * with a single configured purpose; the button polls for a video, turns itself on or off, and
 * announces displayed, success or fail, which the fixture collects in order. The particle test
 * needs no advertisements: it places particles by hand and reads back the image transforms after a
 * step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/screens/shop/revarded_video_completed_button.h"
#include "game/screens/shop/rewarded_video_button.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using namespace std::chrono_literals;
using Game::Scripts::GameUI::RewardedVideoButton;

class RewardedVideoButtonTest : public GameTesting::ScreensTest {
 protected:
  // The rules are written before the advertisements start. Only InstantBoost has a placement, so
  // TryCar can serve as the purpose that never has a video.
  void Start() {
    WriteRules(R"({"videoAdsConfigs": [{"placement": "Boost", "type": "InstantBoost"}]})");
    StartAds();
    clock_.Advance(5s);
  }

  // The object is inactive while it is put together, so the video type, the inner button and the
  // handlers are all in place when activation enables the component.
  RewardedVideoButton& MakeButton(VideoAdEnum type) {
    auto& object = Engine::SceneObject::Create("VideoButton");
    object.SetActive(false);
    auto& button = object.AddComponent<RewardedVideoButton>();
    button.button = &object.AddComponent<Engine::Button>();
    button.videoType = type;
    button.OnVideoDisplayed += [this] { outcomes.push_back("displayed"); };
    button.OnVideoSuccess += [this] { outcomes.push_back("success"); };
    button.OnVideoFail += [this] { outcomes.push_back("fail"); };
    object.SetActive(true);
    return button;
  }

  std::vector<std::string> outcomes;
};

TEST_F(RewardedVideoButtonTest, AnAvailableVideoIsShownAndItsOutcomeAnnounced) {
  Start();
  auto& button = MakeButton(VideoAdEnum::InstantBoost);
  EXPECT_TRUE(button.button->Interactable());
  button.button->Press();
  Step(2);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"displayed"}));
  EXPECT_TRUE(button.button->Interactable()) << "the button stays clickable while the video plays";
  // Success is announced only after the fullscreen video is closed, so the test closes it itself
  // and then steps on.
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"displayed", "success"}));

  // A second request within two seconds of the last is answered at once with a failure.
  outcomes.clear();
  clock_.Advance(1s);
  // Waits until the mediation has a video again, so the failure below comes from the short gap
  // between requests and not from a missing video.
  StepUntil([] { return Platform::DesktopMediationSdk::Instance().IsRewardedVideoAvailable(); });
  button.Clicked();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"displayed", "fail"}));
}

// A purpose without configuration never becomes available: the button stays off and keeps asking
// once a second. Disabling stops the poll; enabling starts a new one.
TEST_F(RewardedVideoButtonTest, WithoutAVideoTheButtonStaysOffAndPolls) {
  Start();
  auto& button = MakeButton(VideoAdEnum::TryCar);
  EXPECT_FALSE(button.button->Interactable());
  StepSeconds(3.0);
  EXPECT_FALSE(button.button->Interactable());
  button.button->Press();
  // Calls the handler directly, past the button's interactable state, to show that the handler
  // itself also checks for a video.
  button.Clicked();
  Step(2);
  EXPECT_TRUE(outcomes.empty()) << "a click without a video does nothing";

  // Switched to a purpose with a video: the running poll finds it within a second.
  button.videoType = VideoAdEnum::InstantBoost;
  // Slightly more than the one-second poll interval, so at least one poll sees the new type.
  StepSeconds(1.1);
  EXPECT_TRUE(button.button->Interactable());

  // Disabled during a poll: the poll stops and the click is unbound.
  button.videoType = VideoAdEnum::TryCar;
  button.SetEnabled(false);
  button.SetEnabled(true);
  EXPECT_FALSE(button.button->Interactable());
  button.SetEnabled(false);
  button.videoType = VideoAdEnum::InstantBoost;
  // Long enough for a one-second poll to have found the video, had one still been running.
  StepSeconds(2.0);
  EXPECT_FALSE(button.button->Interactable()) << "no poll runs while disabled";
  button.button->Press();
  Step(2);
  EXPECT_TRUE(outcomes.empty());
  button.SetEnabled(true);
  // No step is needed: enabling asks for availability at once and does not wait for the first
  // interval.
  EXPECT_TRUE(button.button->Interactable());
}

TEST_F(RewardedVideoButtonTest, ImagesFollowTheLiveParticlesAndKeepTheirLastState) {
  Start();
  auto& object = Engine::SceneObject::Create("Burst");
  auto& particles = object.AddComponent<Engine::ParticleSystem>();
  // Nothing may spawn or drift by itself: emission and shape are off, the speed is zero and
  // positions are in world space, so the images can be compared with exactly the positions set
  // below.
  particles.main.playOnAwake = false;
  particles.main.loop = true;
  particles.main.startSpeed = 0.0f;
  particles.main.startLifetime = 10.0f;
  particles.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  particles.emission.enabled = false;
  particles.shape.enabled = false;
  auto& follower = object.AddComponent<Game::Gameplay::Level::UI::RevardedVideoCompletedButton>();
  follower.particles = &particles;
  auto& container = Engine::SceneObject::Create("Icons");
  follower.container = &container.Transform();
  std::vector<Engine::Image*> images;
  for (int i = 0; i < 4; ++i) {
    auto& icon = Engine::SceneObject::Create("Icon");
    icon.Transform().SetParent(&container.Transform(), false);
    // Each icon gets its own place, x from 100 to 103, so one that was not moved can be
    // recognised.
    icon.Transform().SetPosition({100.0f + i, 0.0f, 0.0f});
    images.push_back(&icon.AddComponent<Engine::Image>());
  }
  // Collects the images under the container, so the icons have to be attached before this call.
  follower.OnInited();
  ASSERT_EQ(follower.images.size(), 4u);
  follower.OnShow();
  EXPECT_TRUE(particles.IsPlaying());
  // Two particles for four images: they pair up by index, and images 2 and 3 stay at 102 and 103.
  std::vector<Engine::Particle> live(2);
  live[0].position = {1.0f, 2.0f, 3.0f};
  live[1].position = {4.0f, 5.0f, 6.0f};
  live[1].rotation = 30.0f;
  // Ten seconds of life keeps both particles alive through the steps that follow.
  for (auto& particle : live) particle.remainingLifetime = particle.startLifetime = 10.0f;
  particles.SetParticles(live);
  Step();
  EXPECT_EQ(images[0]->Transform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(images[1]->Transform().Position(), glm::vec3(4.0f, 5.0f, 6.0f));
  // The particle's rotation in degrees becomes the image's angle around z.
  EXPECT_NEAR(images[1]->Transform().EulerAngles().z, 30.0f, 1e-3f);
  EXPECT_EQ(images[2]->Transform().Position(), glm::vec3(102.0f, 0.0f, 0.0f));
  EXPECT_EQ(images[3]->Transform().Position(), glm::vec3(103.0f, 0.0f, 0.0f));

  // One particle gone: the second image keeps where it was last.
  particles.SetParticles(std::vector<Engine::Particle>(live.begin(), live.begin() + 1));
  Step();
  EXPECT_EQ(images[1]->Transform().Position(), glm::vec3(4.0f, 5.0f, 6.0f));
  follower.OnHide();
  EXPECT_FALSE(particles.IsPlaying());
}

}  // namespace
