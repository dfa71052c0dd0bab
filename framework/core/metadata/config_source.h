#pragma once

namespace Velmora {
class Config;
}

namespace Velmora::Metadata {

// The framework configuration the metadata service and the build information read their nodes from:
// the one place they reach for it. Start-up hands the loaded tree over; without one, nodes keep their
// code defaults.
Config* ConfigSource();
void SetConfigSource(Config* config);

}  // namespace Velmora::Metadata
