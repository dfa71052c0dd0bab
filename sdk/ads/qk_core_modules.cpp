/*
 * Keeps one fixed table of name and version pairs and answers version lookups by scanning it from
 * the top. Both functions read the same table, so a changed row shows up in the full list and in
 * the short versions alike.
 */
#include "sdk/ads/qk_core_modules.h"

namespace Tallwick::Zestplay {

const QKCoreModules::Modules& QKCoreModules::GetModules() {
  // Built on the first call and then shared: the returned reference stays valid until static
  // objects are destroyed at exit, so callers need no copy. The last three rows describe the
  // application itself and carry no "/" suffix.
  static const Modules modules = {
      {"core_modules_facade", "0.86.1.0/beta"},
      {"core_localization", "2.1.12.0/beta"},
      {"core_engine", "4.5.4.0/beta"},
      {"logger", "3.0.0.1/beta"},
      {"core_json_serializer", "0.17.4.0/beta"},
      {"decoreator_localizedworldtext", "0.0.3.3/beta"},
      {"core_main", "3.4.2.0/beta"},
      {"core_logger_configurator", "2.0.4.0/beta"},
      {"core_native_utilities", "0.4.0.1/beta"},
      {"core_loop_host", "0.16.7.1/beta"},
      {"core_assets", "0.7.8.0/beta"},
      {"build_defines", "3.0.1.1/beta"},
      {"consent_interface", "2.0.0.0/beta"},
      {"decoreator_cross_promotion", "1.5.14.0/beta"},
      {"skadnetwork_support", "1.0.2.0/beta"},
      {"core_android_main_activity", "1.5.0.0/beta"},
      {"core_android_build_tools", "1.10.1.0/beta"},
      {"cross_promo_vosk", "2.0.5.0/beta"},
      {"consent", "2.0.4.0/beta"},
      {"pptos_consent_native", "3.0.12.0/beta"},
      {"data_interface", "0.7.0.0/beta"},
      {"idfa_consent_native", "3.0.13.0/beta"},
      {"plugins_interface", "0.33.0.0/beta"},
      {"decoreator_build_tools", "2.0.18.1/beta"},
      {"apple_build_tools", "1.3.22.2/beta"},
      {"application_metadata", "1.0.9.0/beta"},
      {"application_metadata_interface", "1.0.1.0/beta"},
      {"advertisements", "0.1.6.0/beta"},
      {"advertisements_interface", "0.1.1.0/beta"},
      {"firebase_sdk", "1.0.13.0/beta"},
      {"firebase_remote_config", "1.0.13.1/beta"},
      {"firebase_crashlytics", "1.0.1.0/beta"},
      {"advertising_id", "1.0.2.0/beta"},
      {"Bundle Version", "1.5.24"},
      {"Product Name", "Ropeduel"},
      {"Application Identifier", "com.tallwick.ropeduel"},
  };
  return modules;
}

std::string QKCoreModules::ShortVersion(std::string_view module) {
  for (const auto& [name, version] : GetModules()) {
    // The match is exact and case-sensitive, and the first matching row wins. Without a "/", find
    // gives npos and substr keeps the whole text, so "Bundle Version" gives "1.5.24".
    if (name == module) return version.substr(0, version.find('/'));
  }
  return {};
}

}  // namespace Tallwick::Zestplay
