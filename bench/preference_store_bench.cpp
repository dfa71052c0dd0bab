// How many preference writes per second the store sustains. Every set is committed on its own, so
// this is the price of write-through; the screens that save values every frame need it to be high.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/preference_store.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rope-duel-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A saved player record of the size the game writes.
const std::string kRecord = R"({"coins":12500,"gems":40,"selectedCar":"pickup_red","cars":[)"
                            R"({"id":"pickup_red","engine":3,"boost":2},{"id":"van_blue","engine":1,"boost":0}],)"
                            R"("tutorialDone":true,"lastLevel":17})";

void BM_SetIntSameKey(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  int32_t value = 0;
  for (auto _ : state) store.SetInt("sessions_count_data", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntSameKey);

void BM_SetIntManyKeys(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  std::vector<std::string> keys;
  for (int i = 0; i < 512; ++i) keys.push_back(std::string("event_").append(std::to_string(i)).append("_tracked"));
  int32_t value = 0;
  for (auto _ : state) {
    store.SetInt(keys[value % keys.size()], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntManyKeys);

void BM_SetStringRecord(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  for (auto _ : state) store.SetString("new_player_data", kRecord);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecord.size()));
}
BENCHMARK(BM_SetStringRecord);

void BM_GetInt(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  store.SetInt("launchCountDataName", 7);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("launchCountDataName"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

}  // namespace
