// Feeds arbitrary bytes to the desktop plug-ins as their settings file, and as a setting's
// environment value, and reads every setting. A refusal is an expected outcome; a
// crash, or a read that escapes with an exception, is a fault.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "platform/desktop/desktop_settings.h"

using Platform::DesktopSettings;

namespace {

// Every documented key in the kind it is read in, and a whole section read as text (its complaint
// writes the section out). Each read goes to the file again.
void ReadEverySetting() {
  (void)DesktopSettings::Text("remoteConfig.source", "remote-config.json");
  (void)DesktopSettings::Number("remoteConfig.timeoutSeconds", 10);
  (void)DesktopSettings::Bool("advertisingId.limitAdTracking", false);
  (void)DesktopSettings::Number("privacyPopup.acceptAfterSeconds", 1);
  (void)DesktopSettings::Text("remoteConfig", "");
}

constexpr const char* kEnvironmentKey = "advertisingId.limitAdTracking";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Engine::Console::SetEcho(false);
  std::string folder = (std::filesystem::temp_directory_path() / "desktop-settings-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) abort();
  Engine::AppPaths::SetDataDirectory(std::filesystem::path(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(DesktopSettings::FilePath(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  ReadEverySetting();

  // An environment value cannot hold a NUL byte.
  if (text.find('\0') == std::string::npos) {
    const auto name = DesktopSettings::EnvironmentName(kEnvironmentKey);
    setenv(name.c_str(), text.c_str(), 1);
    (void)DesktopSettings::Bool(kEnvironmentKey, false);
    (void)DesktopSettings::Text(kEnvironmentKey, "");
    unsetenv(name.c_str());
  }
  // Complaints are remembered so each is logged once; forgetting them within the run keeps every
  // allocation of a run freed by its end, as the fuzzer's leak watch expects.
  DesktopSettings::ClearForTests();
  return 0;
}
