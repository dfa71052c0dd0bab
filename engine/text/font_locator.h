#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

// Finds the file of a font resource by its name ("Arial.ttf"). In order:
//  1. the shipped fonts: <DataPath>/Fonts/<name>;
//  2. the system's fonts ($XDG_DATA_HOME/fonts, ~/.local/share/fonts, /usr/local/share/fonts,
//     /usr/share/fonts, searched below), first under the name itself, then under the free
//     metric-compatible stand-in the alias table names (LiberationSans-Regular.ttf for Arial.ttf,
//     from Debian's fonts-liberation2).
class FontLocator {
 public:
  static std::optional<std::filesystem::path> Find(std::string_view resourceName);
  // The file names tried for a resource name: the name, then its stand-ins.
  static std::vector<std::string> Candidates(std::string_view resourceName);
  static std::vector<std::filesystem::path> SystemFontFolders();
};

}  // namespace Engine
