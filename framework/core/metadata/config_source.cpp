#include "framework/core/metadata/config_source.h"

#include <atomic>

#include "framework/core/core.h"

namespace Velmora::Metadata {

namespace {
std::atomic<Config*> source{nullptr};
}

// A source set by hand (tests) wins; otherwise the framework's loaded configuration.
Config* ConfigSource() {
  if (Config* set = source.load()) return set;
  return Core::Config().get();
}
void SetConfigSource(Config* config) { source.store(config); }

}  // namespace Velmora::Metadata
