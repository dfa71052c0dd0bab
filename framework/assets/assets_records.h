#pragma once

namespace Velmora {
class TypeRegistry;
}

namespace Velmora::Assets {

// Registers the sidecar and configuration records the framework JSON reads and writes. Safe to
// call again: a registry that has them already is left alone.
void RegisterAssetsRecords(TypeRegistry& registry);
// The same on the registry the framework JSON reads through.
void EnsureAssetsRecordsRegistered();

}  // namespace Velmora::Assets
