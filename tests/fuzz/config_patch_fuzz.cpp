// Feeds arbitrary bytes to the configuration tools as remote patches over the shipped
// configuration: the input is one patch, or two separated by a NUL byte, both applied permanently
// (so the second goes through the first one's saved counter-patch), and the configuration is then
// loaded again with the saved patch. A malformed patch is logged and refused; a crash or an
// exception escaping the tools is a fault.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/storage/prefs.h"
#include "framework/core/config/config_tools.h"

using Velmora::ConfigTools;

namespace {

std::string& ShippedConfiguration() {
  static std::string text;
  return text;
}

void ForgetSavedPatch() {
  const auto folder = Engine::AppPaths::PersistentDataPath();
  std::error_code ignored;
  std::filesystem::remove(folder / ConfigTools::kLastPatchFile, ignored);
  std::filesystem::remove(folder / ConfigTools::kLastCounterPatchFile, ignored);
  Engine::Prefs::DeleteKey(ConfigTools::kLastPatchIdKey);
  Engine::Prefs::DeleteKey(ConfigTools::kPatchedConfigHashKey);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Engine::Console::SetEcho(false);
  std::string folder = (std::filesystem::temp_directory_path() / "config-patch-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) abort();
  Engine::AppPaths::SetDataDirectory(std::filesystem::path(folder));
  std::ifstream in(std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources" / ConfigTools::kStreamingConfigFile,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ShippedConfiguration() = text.str();
  if (ShippedConfiguration().empty()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto separator = input.find('\0');
  const std::string_view first = input.substr(0, separator);
  const std::optional<std::string_view> second =
      separator == std::string_view::npos ? std::nullopt : std::optional(input.substr(separator + 1));

  ForgetSavedPatch();
  auto config = ConfigTools::LoadConfig(ShippedConfiguration());
  ConfigTools::ApplyPatch(*config, first, true);
  if (second) ConfigTools::ApplyPatch(*config, *second, true);
  (void)ConfigTools::LoadConfig(ShippedConfiguration());
  return 0;
}
