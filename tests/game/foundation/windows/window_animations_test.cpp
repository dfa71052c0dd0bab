#include "game/foundation/windows/window_animations.h"

#include <gtest/gtest.h>

#include "tests/game/foundation/windows/window_test_support.h"

namespace {

using WindowAnimationsTest = GameTesting::WindowTest;

TEST_F(WindowAnimationsTest, PulsesItsElementsInTurnWhileShownAndRestsOnHide) {
  AddManager();
  auto& window = MakeWindow("Reward");
  auto& pulse = window.GameObject().AddComponent<Utils::UI::WindowAnimations>();
  std::vector<Engine::Transform*> elements;
  for (const char* name : {"Coin", "Gem"}) {
    auto& element = Engine::SceneObject::Create(name);
    element.Transform().SetParent(&window.Transform());
    pulse.animationElements.emplace_back(&element.Transform());
    elements.push_back(&element.Transform());
  }
  pulse.animationScale = glm::vec3(2.0f);
  pulse.elementDuration = 0.5f;
  pulse.elementDelay = 0.5f;
  pulse.animationFreeze = 1.0f;
  window.Initialize();
  window.Show();

  // At 0.5 s the first element is fully swollen and the second has not started.
  world_.StepFrames(5, 0.1);
  EXPECT_NEAR(elements[0]->LocalScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(elements[1]->LocalScale().x, 1.0f, 1e-4f);
  // At 1.0 s the first is back and the second swollen.
  world_.StepFrames(5, 0.1);
  EXPECT_NEAR(elements[0]->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(elements[1]->LocalScale().x, 2.0f, 1e-4f);
  // A whole round (1.5 s of pulses and 1 s of rest) later it runs again.
  world_.StepFrames(25, 0.1);
  EXPECT_NEAR(elements[1]->LocalScale().x, 2.0f, 1e-3f);
  EXPECT_TRUE(pulse.IsAnimating());

  window.Hide();
  EXPECT_FALSE(pulse.IsAnimating());
  world_.StepFrames(5, 0.1);
  EXPECT_NEAR(elements[0]->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(WindowAnimationsTest, WithoutElementsNothingRuns) {
  auto& window = MakeWindow("Empty");
  auto& pulse = window.GameObject().AddComponent<Utils::UI::WindowAnimations>();
  window.Initialize();
  window.Show();
  world_.StepFrames(3, 0.1);
  EXPECT_FALSE(pulse.IsAnimating());
}

}  // namespace
