// JSON parse and write throughput of the framework's reader and writer, side by side with
// nlohmann-json on the same text: a configuration document like the shipped one, and a 1 MB
// document of records.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/console.h"
#include "framework/core/serialization/json/json.h"

namespace {

using Velmora::Serialization::Json::Json;

const std::string& ConfigDocument() {
  static const std::string text = R"json({
	"servicesFacade": {
		"initializeCoreAutomatically": true,
		"remoteConfigHandlerTypeName": "Velmora.Firebase.RemoteConfig.FirebaseRemoteConfigPatchHandler",
		"waitForRemoteConfig": false,
		"servicesConfig": {
			"assetsServiceType": "", "advertsServiceType": "", "audioServiceType": "", "dataServiceType": "",
			"localizationServiceType": "Velmora.Localization.LocalizationService",
			"loggerConfiguratorServiceType": "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorService",
			"pluginsServiceType": "", "stateServiceType": "", "dateTimeServiceType": ""
		},
		"ignoredInitializationFailureTypes": ["Velmora.Firebase.FirebaseService", "Velmora.Assets.AssetsService"]
	},
	"diagnostics": { "throwExceptions": false },
	"loggerConfig": {
		"filters": [
			{ "level": 1, "tags": ["[CP]", "[Ads]"], "enabled": true },
			{ "level": 2, "tags": [], "enabled": true },
			{ "level": 0, "tags": ["[Localization]"], "enabled": false }
		]
	},
	"localization": {
		"defaultLanguage": "English",
		"supportedLanguages": ["English", "German", "French", "Spanish", "Portuguese", "Russian", "Turkish", "Arabic",
			"Japanese", "Korean", "Chinese (Simplified)", "Italian", "Polish", "Indonesian", "Thai", "Vietnamese"],
		"remoteStringsUrl": "https://example.invalid/strings/{0}.json",
		"fontScale": 1.05, "rtlLanguages": ["Arabic", "Hebrew", "Persian"]
	},
	"CoreAssets": { "cacheSizeMb": 256, "downloadTimeoutSeconds": 30.5, "maxParallelDownloads": 4, "baseUrl": "https://cdn.example.invalid/assets/" },
	"consent": {
		"automaticAskTypes": [0, 1, 2, 3],
		"privacyPolicyUrl": "https://example.invalid/privacy",
		"termsUrl": "https://example.invalid/terms",
		"ageGate": { "minimumAge": 13, "defaultAnswer": null }
	},
	"CrossPromo": { "enabled": true, "serverUrl": "https://promo.example.invalid/v2/queue", "refreshMinutes": 15, "maxVideoMb": 12.5 },
	"inputConfig": { "dragThreshold": 10, "repeatDelay": 0.5, "repeatRate": 0.1 },
	"core_applicationMetadata": { "storeApplicationIdentifier": "com.example.ropeduel", "buildNumber": 1042, "channel": "release" },
	"PluginsRemoteHandlerConfig": { "coreDiffKey": "CORE_CONFIG_DIFF" }
})json";
  return text;
}

// About 1 MB of records with text, numbers, booleans, nulls and nested arrays.
const std::string& LargeDocument() {
  static const std::string text = [] {
    std::string out = "{\"records\":[";
    for (int i = 0; out.size() < (1u << 20); ++i) {
      if (i > 0) out += ',';
      out += "{\"id\":" + std::to_string(i) + ",\"name\":\"record number " + std::to_string(i) +
             " with \\\"quotes\\\" and caf\\u00e9\",\"score\":" + std::to_string(i * 0.37) +
             ",\"active\":" + (i % 2 ? "true" : "false") + ",\"parent\":null,\"tags\":[\"a\",\"b\",\"c\"],\"pos\":[" +
             std::to_string(i % 100) + "," + std::to_string(-i % 50) + ",1.5e-3]}";
    }
    return out + "]}";
  }();
  return text;
}

const std::string& Document(int which) { return which == 0 ? ConfigDocument() : LargeDocument(); }

void Quiet() { Engine::Console::SetEcho(false); }

void BM_FrameworkParse(benchmark::State& state) {
  Quiet();
  const std::string& text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Json::GetPropertyTreeFromJson(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_FrameworkWrite(benchmark::State& state) {
  Quiet();
  auto tree = Json::GetPropertyTreeFromJson(Document(static_cast<int>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = Json::GetJsonFromPropertyTree(*tree);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_NlohmannWrite(benchmark::State& state) {
  auto document = nlohmann::json::parse(Document(static_cast<int>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = document.dump();
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Argument 0: the configuration document; 1: the 1 MB document.
BENCHMARK(BM_FrameworkParse)->Arg(0)->Arg(1);
BENCHMARK(BM_NlohmannParse)->Arg(0)->Arg(1);
BENCHMARK(BM_FrameworkWrite)->Arg(0)->Arg(1);
BENCHMARK(BM_NlohmannWrite)->Arg(0)->Arg(1);

}  // namespace
