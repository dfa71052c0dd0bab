#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/app_paths.h"

namespace Velmora::Testing {

// A test run's own folder under the system's temporary one, named after the test, with the data
// folder in it ("data") and, when asked, the resources folder ("resources", with "Core" made). Both
// are set while it lives. Declared before the test's world, it is removed after the world has ended
// the run, when the run's preference store and plug-in threads are done with it.
class RunFolder {
 public:
  RunFolder(std::string_view prefix, bool withResources)
      : root_(std::filesystem::temp_directory_path() /
              (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data");
    Engine::AppPaths::SetDataDirectory(root_ / "data");
    if (withResources) {
      std::filesystem::create_directories(root_ / "resources" / "Core");
      Engine::AppPaths::SetResourcesDirectory(root_ / "resources");
    }
  }
  ~RunFolder() {
    Engine::AppPaths::SetDataDirectory(std::nullopt);
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace Velmora::Testing
