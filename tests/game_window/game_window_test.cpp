#include <algorithm>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/texture_image.h"

extern char** environ;

namespace {

using Engine::Color;

// The game's own picture of one frame, probed by pixel (window pixels from the bottom left).
struct Shot {
  std::shared_ptr<const Engine::TextureImage> image;

  int Width() const { return image->width; }
  int Height() const { return image->height; }
  Color At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)) * 4;
    const auto& p = image->pixels;
    return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, 1.0f};
  }
  template <typename Test>
  int Count(int x0, int y0, int x1, int y1, Test&& test) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += test(At(x, y)) ? 1 : 0;
    }
    return count;
  }
  template <typename Test>
  int CountAll(Test&& test) const { return Count(0, 0, Width(), Height(), test); }
};

bool Near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Runs the built game in a window on the display the test runs against, for a number of frames,
// and reads back the screenshot of the last one.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* on = std::getenv("ROPE_DUEL_GL_TESTS"); on == nullptr || std::string(on) != "1") {
      GTEST_SKIP() << "the game window tests run through tests/gl/run_under_xvfb.sh";
    }
    folder_ = std::filesystem::temp_directory_path() / ("rope-duel-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  Shot RunFor(int frames) {
    const auto picture = folder_ / ("frame-" + std::to_string(frames) + ".png");
    const auto data = folder_ / ("data-" + std::to_string(frames));
    std::vector<std::string> arguments = {ROPE_DUEL_EXECUTABLE, "--frames", std::to_string(frames),
                                          "--screenshot", picture.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The game's own lines go to a log, shown when something goes wrong.
    const auto log = folder_ / ("log-" + std::to_string(frames) + ".txt");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t child = 0;
    Shot shot;
    const int started = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) {
      ADD_FAILURE() << "rope-duel could not be started";
      return shot;
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream logFile(log);
    const std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "rope-duel ended with status " << status << ":\n"
                                                                << output;
    std::ifstream file(picture, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
      ADD_FAILURE() << "no screenshot at " << picture;
      return shot;
    }
    if (const char* keep = std::getenv("ROPE_DUEL_GL_PICTURES"); keep != nullptr && *keep != '\0') {
      std::filesystem::copy_file(picture, std::filesystem::path(keep) / ("RopeDuel-" + picture.filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    shot.image = Engine::TextureImage::Decode(picture.filename().string(), bytes);
    return shot;
  }

  std::filesystem::path folder_;
};

TEST_F(GameWindowTest, TheFirstFrameShowsTheLoadingCaptionAndALaterOneThePrivacyPopup) {
  // The loading scene's background with its caption, light letters in the middle of the screen.
  const Shot loading = RunFor(1);
  ASSERT_TRUE(loading.image);
  ASSERT_GT(loading.Width(), 0);
  const Color background{0.08f, 0.09f, 0.12f, 1.0f};
  const auto letter = [](Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; };
  EXPECT_TRUE(Near(loading.At(2, 2), background, 0.02f)) << "the loading screen's background";
  const int w = loading.Width(), h = loading.Height();
  const int letters = loading.CountAll(letter);
  EXPECT_GT(letters, 100) << "the caption's letters";
  // Either the loading scene's caption on its line in the middle, or, once the gameplay scene is
  // there, the level's loading window (shown at once while the level loads) with its light title
  // between the middle and a quarter of the height from the top.
  const int onCaptionLine = loading.Count(0, h / 2 - h / 16, w, h / 2 + h / 16, letter);
  const int title = std::max(loading.Count(0, h / 4, w, h / 2 - h / 16, letter),
                             loading.Count(0, h / 2 + h / 16, w, h * 3 / 4, letter));
  EXPECT_TRUE(onCaptionLine == letters || title == letters)
      << letters << " letters, " << onCaptionLine << " on the caption's line, " << title << " in the title";

  // Once the framework has started, the consent service asks: the popup's panel, its green accept
  // button with a light label, and dark text on the panel.
  const Shot popup = RunFor(600);
  ASSERT_TRUE(popup.image);
  const Color panel{0.96f, 0.96f, 0.96f, 1.0f};
  const Color accept{0.18f, 0.55f, 0.27f, 1.0f};
  const int panelPixels = popup.CountAll([&](Color c) { return Near(c, panel, 0.02f); });
  EXPECT_GT(panelPixels, popup.Width() * popup.Height() / 5) << "the panel";
  EXPECT_GT(popup.CountAll([&](Color c) { return Near(c, accept, 0.02f); }), popup.Width() * popup.Height() / 100)
      << "the accept button";
  EXPECT_GT(popup.CountAll([](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f && c.g >= c.r; }), 200)
      << "the panel's text";
}

}  // namespace
