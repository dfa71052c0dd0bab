#pragma once

#include <cstdint>

namespace Velmora::Utility {

// The folder a FileUtility path is relative to.
enum class TargetDirectory : std::int32_t {
  Global = 0,              // the path is used as given
  DataPath = 1,            // the application's shipped data
  PersistentDataPath = 2,  // saved data
  Cache = 3,               // files that may be dropped
  StreamingAssets = 4,     // read-only files shipped as they are
};

}  // namespace Velmora::Utility
