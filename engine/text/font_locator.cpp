/*
 * Turns a font resource name into a path by checking the shipped folder first and then walking the
 * system font folders. Find drives it, taking names from Candidates and folders from
 * SystemFontFolders and stopping at the first match. File system errors count as not found rather
 * than being thrown.
 */
#include "engine/text/font_locator.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/app_paths.h"

namespace Engine {

namespace {
struct Alias {
  std::string_view name;
  std::string_view standIn;
};
// Metric-compatible free fonts, so layout made for the original fonts still fits.
constexpr Alias kAliases[] = {
    {"Arial.ttf", "LiberationSans-Regular.ttf"},
    {"Arial Bold.ttf", "LiberationSans-Bold.ttf"},
    {"Times New Roman.ttf", "LiberationSerif-Regular.ttf"},
    {"Courier New.ttf", "LiberationMono-Regular.ttf"},
};
constexpr std::string_view kShippedFontsFolder = "Fonts";

// Compares the whole file name exactly, case included. If several subfolders hold the name, the
// first one the directory walk reaches wins.
std::optional<std::filesystem::path> FindBelow(const std::filesystem::path& folder, std::string_view fileName) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                   error);
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename() == fileName && it->is_regular_file(error)) return it->path();
  }
  return std::nullopt;
}
}  // namespace

std::vector<std::string> FontLocator::Candidates(std::string_view resourceName) {
  std::vector<std::string> names{std::string(resourceName)};
  for (const auto& alias : kAliases) {
    if (alias.name == resourceName) names.emplace_back(alias.standIn);
  }
  return names;
}

std::vector<std::filesystem::path> FontLocator::SystemFontFolders() {
  std::vector<std::filesystem::path> folders;
  // Only an absolute path is accepted here; an unset, empty or relative value adds no folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    folders.emplace_back(std::filesystem::path(data) / "fonts");
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
  }
  folders.emplace_back("/usr/local/share/fonts");
  folders.emplace_back("/usr/share/fonts");
  return folders;
}

std::optional<std::filesystem::path> FontLocator::Find(std::string_view resourceName) {
  // An empty name could match no file, yet would walk every folder.
  if (resourceName.empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::path shipped = AppPaths::DataPath() / kShippedFontsFolder / std::string(resourceName);
  if (std::filesystem::is_regular_file(shipped, error)) return shipped;
  auto folders = SystemFontFolders();
  for (const auto& name : Candidates(resourceName)) {
    for (const auto& folder : folders) {
      if (auto found = FindBelow(folder, name)) return found;
    }
  }
  return std::nullopt;
}

}  // namespace Engine
