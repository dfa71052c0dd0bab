// How many preference writes per second the store sustains, in wall time (a write's cost is the
// commit's I/O, which CPU time does not see), beside raw SQLite doing the same upserts with the same
// settings. Every set is committed on its own, so this is the price of write-through; the screens
// that save values every frame need it to be high. Written values change every time, as the game's
// do, so no layer can skip a write that changes nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// Saved player records of the size the game writes, each with other coins.
std::vector<std::string> Records() {
  std::vector<std::string> records;
  for (int i = 0; i < 64; ++i) {
    records.push_back(R"({"coins":)" + std::to_string(12500 + i * 37) +
                      R"(,"gems":40,"selectedCar":"pickup_red","cars":[)"
                      R"({"id":"pickup_red","engine":3,"boost":2},{"id":"van_blue","engine":1,"boost":0}],)"
                      R"("tutorialDone":true,"lastLevel":17})");
  }
  return records;
}

std::vector<std::string> ManyKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 512; ++i) keys.push_back(std::string("event_").append(std::to_string(i)).append("_tracked"));
  return keys;
}

void BM_SetIntSameKey(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  int32_t value = 0;
  for (auto _ : state) store.SetInt("sessions_count_data", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntSameKey)->UseRealTime();

void BM_SetIntManyKeys(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  const auto keys = ManyKeys();
  int32_t value = 0;
  for (auto _ : state) {
    store.SetInt(keys[value % keys.size()], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntManyKeys)->UseRealTime();

void BM_SetStringRecord(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  const auto records = Records();
  std::size_t next = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    const auto& record = records[next++ % records.size()];
    store.SetString("new_player_data", record);
    bytes += static_cast<int64_t>(record.size());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SetStringRecord)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  TempFolder folder;
  Engine::PreferenceStore store(folder.Path() / "preferences.sqlite");
  store.SetInt("launchCountDataName", 7);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("launchCountDataName"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->UseRealTime();

// What a caller would write with SQLite alone: the same table, journal and synchronous settings, one
// prepared upsert committed per set.
class RawStore {
 public:
  explicit RawStore(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert_, nullptr);
  }
  ~RawStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  bool SetInt(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    return Step();
  }
  bool SetText(const std::string& key, const std::string& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Step();
  }

 private:
  bool Step() {
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return done;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

void BM_RawSqliteSetIntManyKeys(benchmark::State& state) {
  TempFolder folder;
  RawStore store(folder.Path() / "raw.sqlite");
  const auto keys = ManyKeys();
  int value = 0;
  for (auto _ : state) {
    if (!store.SetInt(keys[value % keys.size()], value)) state.SkipWithError("upsert failed");
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteSetIntManyKeys)->UseRealTime();

void BM_RawSqliteSetStringRecord(benchmark::State& state) {
  TempFolder folder;
  RawStore store(folder.Path() / "raw.sqlite");
  const auto records = Records();
  const std::string key = "new_player_data";
  std::size_t next = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    const auto& record = records[next++ % records.size()];
    if (!store.SetText(key, record)) state.SkipWithError("upsert failed");
    bytes += static_cast<int64_t>(record.size());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawSqliteSetStringRecord)->UseRealTime();

}  // namespace
