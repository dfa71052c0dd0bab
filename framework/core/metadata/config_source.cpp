/*
 * Holds one process-wide, non-owning pointer; the atomic covers the pointer, not the Config behind
 * it.
 */
#include "framework/core/metadata/config_source.h"

#include <atomic>

namespace Velmora::Metadata {

namespace {
std::atomic<Config*> source{nullptr};
}

Config* ConfigSource() { return source.load(); }
void SetConfigSource(Config* config) { source.store(config); }

}  // namespace Velmora::Metadata
