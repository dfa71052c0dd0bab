/*
 * Runs the same series of Vibrations calls with the static enabled flag off and on, and compares
 * what the desktop haptics recorded. Flag and records are process-wide, so the fixture resets both
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/haptics/vibrations.h"
#include "platform/desktop/haptics.h"
#include "tests/engine/storage/storage_test_support.h"
#include "engine/core/app_paths.h"

namespace GameTesting {
namespace {

using Game::Level::HapticTypes;
using Game::Level::Vibrations;

class VibrationsTest : public ::testing::Test {
 protected:
  VibrationsTest() {
    Engine::AppPaths::SetDataDirectory(folder_.Path());
    Platform::Haptics::Reset();
    Vibrations::enabled = false;
  }
  ~VibrationsTest() override {
    Vibrations::enabled = false;
    // Flush comes before Reset, so that whatever it still delivers is cleared too and cannot reach
    // the next test.
    Platform::Haptics::Flush();
    Platform::Haptics::Reset();
    Engine::AppPaths::SetDataDirectory(std::nullopt);
  }

  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const auto& record : Platform::Haptics::Records()) calls.push_back(record.call);
    return calls;
  }

  Engine::Testing::TempFolder folder_;
};

// Leaves out StopContinous, which gets through even when vibration is off; the tests call it
// themselves.
void PlayEverything() {
  Vibrations::PlayButton();
  Vibrations::PlayUpgrade();
  Vibrations::PlayPositive();
  Vibrations::Transient(0.3f, 0.7f);
  Vibrations::Haptic(HapticTypes::HeavyImpact, true);
  Vibrations::Continuous(1.0f, 1.0f, 5.0f);
  Vibrations::UpdateContinous(0.2f, 0.2f);
}

TEST_F(VibrationsTest, WithVibrationOffOnlyTheStopReachesTheDevice) {
  PlayEverything();
  Vibrations::StopContinous();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"stopContinuous"}));
}

TEST_F(VibrationsTest, WithVibrationOnEachCallPlaysItsHaptic) {
  Vibrations::enabled = true;
  PlayEverything();
  Vibrations::StopContinous();

  const auto records = Platform::Haptics::Records();
  // Eight calls give seven records: Continuous and UpdateContinous together account for the single
  // vibrate.
  ASSERT_EQ(Calls(), (std::vector<std::string>{"transient", "transient", "transient", "transient", "haptic", "vibrate",
                                               "stopContinuous"}));
  // Records follow call order: 0 is PlayButton, 1 PlayUpgrade, 3 the explicit Transient with its
  // arguments unchanged.
  EXPECT_FLOAT_EQ(std::get<float>(records[0].arguments.at(0)), 0.5f);
  EXPECT_FLOAT_EQ(std::get<float>(records[0].arguments.at(1)), 0.0f);
  EXPECT_FLOAT_EQ(std::get<float>(records[1].arguments.at(0)), 1.0f);
  EXPECT_FLOAT_EQ(std::get<float>(records[3].arguments.at(0)), 0.3f);
  EXPECT_FLOAT_EQ(std::get<float>(records[3].arguments.at(1)), 0.7f);
  // HeavyImpact arrives as the integer 6; std::get throws if the argument holds another type.
  EXPECT_EQ(std::get<std::int32_t>(records[4].arguments.at(0)), 6);
}

}  // namespace
}  // namespace GameTesting
