/*
 * Logs config asset problems and remembers, per thread, which asset is being read so field
 * warnings can name it.
 */
#include "engine/resources/config_assets.h"

#include "engine/core/console.h"

namespace Engine {

namespace {
thread_local std::string currentAsset;
}

// The outer name is saved and restored by the destructor, so one asset may be loaded while another
// is being read.
ConfigAssets::Reading::Reading(std::string_view path) : previous_(currentAsset) { currentAsset = std::string(path); }

ConfigAssets::Reading::~Reading() { currentAsset = previous_; }

void ConfigAssets::ReportLoadFailure(std::string_view path, std::string_view reason) {
  Console::Error("Config asset \"" + std::string(path) + "\" could not be loaded (" + std::string(reason) +
                 "); using its defaults");
}

void ConfigAssets::ReportWrongField(const char* name, std::string_view reason) {
  Console::Warning("Config asset \"" + currentAsset + "\": field \"" + name + "\" could not be read (" +
                   std::string(reason) + "); keeping its default");
}

}  // namespace Engine
