#pragma once

#include <string>

namespace Velmora::Runtime {

// The application's folders, copied from the engine once so that any thread may read them. They are
// copied on first read too, so nothing sees empty folders before start-up has run, and forgotten
// when the run ends (RunState); call CacheRuntimeValues again after moving the folders within a
// run.
//
// Inside namespace Velmora this namespace hides the engine's: name the engine as ::Engine there.
class AppEnvironment {
 public:
  static constexpr bool ApplicationIsPlaying = true;
  static constexpr bool IsDevelopmentBuild = false;

  static void CacheRuntimeValues(bool isBatchMode = false);

  static std::string DataPath();
  static std::string PersistentDataPath();
  static std::string TemporaryCachePath();
  static std::string StreamingAssetsPath();
  static bool IsBatchMode();
};

}  // namespace Velmora::Runtime
