// Every test process saves into a data folder of its own, so that tests never read or write the
// player's real saves and cases running side by side never share a preference file. A case that
// wants another folder sets one itself; a folder given from outside (ROPE_DUEL_DATA_DIR) is kept.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/app_paths.h"

namespace {

class OwnDataFolder {
 public:
  OwnDataFolder() {
    if (const char* given = std::getenv(Engine::AppPaths::kDataDirVariable); given != nullptr && *given != '\0') {
      return;
    }
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : temp) / "rope-duel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    owner_ = ::getpid();
    ::setenv(Engine::AppPaths::kDataDirVariable, folder_.c_str(), 1);
  }
  ~OwnDataFolder() {
    // A forked child leaving must not take its parent's folder with it.
    if (folder_.empty() || ::getpid() != owner_) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  OwnDataFolder(const OwnDataFolder&) = delete;
  OwnDataFolder& operator=(const OwnDataFolder&) = delete;

 private:
  std::filesystem::path folder_;
  pid_t owner_ = 0;
};

const OwnDataFolder ownDataFolder;

}  // namespace
