/*
 * Checks the everyday contract of PreferenceStore: a value comes back exactly, only as the kind it
 * was set with, and survives closing and reopening. Values travel as a variant of text, integer
 * and float; Put picks the matching setter and ExpectStored reads the key through all three
 * getters, expecting the caller's default from the two that do not match. Most checks that concern
 * the disk close one store in an inner scope and open a second on the same file. Raw SQLite is
 * used once, to plant values the store's own setters cannot write.
 */
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using Testing::ErrorLog;
using Testing::TempFolder;

using Stored = std::variant<std::string, int32_t, float>;

// The alternative held by the variant decides both the setter used and the kind expected back, so
// literals need the exact type, as in int32_t{0} or 3.0f.
struct RoundTripCase {
  const char* name;
  Stored value;
};
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

void Put(PreferenceStore& store, const std::string& key, const Stored& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The branches are resolved at compile time because each setter accepts only its own type.
        // Stored(int32_t{7}) ends in SetInt and Stored(7.0f) in the final branch.
        if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
        else if constexpr (std::is_same_v<T, int32_t>) store.SetInt(key, v);
        else store.SetFloat(key, v);
      },
      value);
}

PreferenceKind KindOfValue(const Stored& value) {
  if (std::holds_alternative<std::string>(value)) return PreferenceKind::Text;
  if (std::holds_alternative<int32_t>(value)) return PreferenceKind::Integer;
  return PreferenceKind::Real;
}

// These defaults must differ from every value the tests store; otherwise a getter that wrongly
// converted a value could pass for one that returned the default.
constexpr const char* kOtherText = "default-text";
constexpr int32_t kOtherInt = -424242;
constexpr float kOtherFloat = -8.5f;

// The value reads back exactly as its own kind, and as the caller's default through the other two.
void ExpectStored(const PreferenceStore& store, const std::string& key, const Stored& value) {
  EXPECT_TRUE(store.HasKey(key));
  EXPECT_EQ(store.KindOf(key), KindOfValue(value));
  if (auto* text = std::get_if<std::string>(&value)) {
    EXPECT_EQ(store.GetString(key, kOtherText), *text);
  } else {
    EXPECT_EQ(store.GetString(key, kOtherText), kOtherText);
  }
  if (auto* integer = std::get_if<int32_t>(&value)) {
    EXPECT_EQ(store.GetInt(key, kOtherInt), *integer);
  } else {
    EXPECT_EQ(store.GetInt(key, kOtherInt), kOtherInt);
  }
  if (auto* real = std::get_if<float>(&value)) {
    float read = store.GetFloat(key, kOtherFloat);
    // NaN compares unequal to itself, so only being NaN is checked, not its bit pattern.
    if (std::isnan(*real)) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      // Comparing bits tells -0.0f from 0.0f, which == treats as equal: 0x80000000 against 0.
      EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(*real)) << read << " vs " << *real;
    }
  } else {
    EXPECT_EQ(store.GetFloat(key, kOtherFloat), kOtherFloat);
  }
}

class PreferenceRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// The first check runs on the store that made the change, the second on a new store after the
// first has closed, so it depends on what reached the file.
TEST_P(PreferenceRoundTripTest, ReadsBackExactlyAsItsOwnKindOnlyBeforeAndAfterReopening) {
  TempFolder folder;
  auto file = folder / PreferenceStore::kDefaultFileName;
  const auto& value = GetParam().value;
  {
    PreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    Put(store, "key", value);
    ExpectStored(store, "key", value);
  }
  PreferenceStore reopened(file);
  ExpectStored(reopened, "key", value);
}

// The cases sit where SQLite's own typing could blur a value: "42" would turn into a number in a
// column with numeric affinity, and a NaN bound as a double is stored as NULL. TextWithNul passes
// its length, 12, so the text after the NUL is kept.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceRoundTripTest,
    ::testing::Values(
        RoundTripCase{"EmptyText", std::string()},
        RoundTripCase{"Json", std::string(R"({"coins":120,"cars":["red","blue"]})")},
        RoundTripCase{"UnicodeText", std::string("Grüße, 日本語, مرحبا, 🚗💨")},
        RoundTripCase{"TextWithNul", std::string("before\0after", 12)},
        RoundTripCase{"TextThatLooksLikeANumber", std::string("42")},
        RoundTripCase{"Zero", int32_t{0}},
        RoundTripCase{"MinusOne", int32_t{-1}},
        RoundTripCase{"SmallestInt", std::numeric_limits<int32_t>::min()},
        RoundTripCase{"LargestInt", std::numeric_limits<int32_t>::max()},
        RoundTripCase{"ZeroReal", 0.0f},
        RoundTripCase{"NegativeZero", -0.0f},
        RoundTripCase{"WholeReal", 3.0f},
        RoundTripCase{"FractionReal", 0.1f},
        RoundTripCase{"LargestReal", std::numeric_limits<float>::max()},
        RoundTripCase{"SmallestSubnormal", std::numeric_limits<float>::denorm_min()},
        RoundTripCase{"Infinity", -std::numeric_limits<float>::infinity()},
        RoundTripCase{"NotANumber", std::numeric_limits<float>::quiet_NaN()}),
    [](const auto& info) { return std::string(info.param.name); });

class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_ / PreferenceStore::kDefaultFileName; }

  // Stores are locals of each test, so they close before the log stops listening and the folder is
  // removed.
  TempFolder folder_;
  ErrorLog log_;
};

TEST_F(PreferenceStoreTest, SettingAnotherKindReplacesTheValueAndItsKind) {
  PreferenceStore store(File());
  // Seven appears as integer, text and float in turn, so a leftover of the previous kind would
  // show up as a getter returning 7 where the default is due.
  const std::vector<Stored> sequence = {int32_t{7}, std::string("7"), 7.0f, int32_t{-7}, std::string()};
  for (const auto& value : sequence) {
    Put(store, "changing", value);
    ExpectStored(store, "changing", value);
  }
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheCallersDefault) {
  PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.KindOf("missing"), std::nullopt);
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing", -1), -1);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
}

// The last two keys share the bytes before their NUL. If keys were cut there, both would become
// "nul": index 6 would read back as 7, and HasKey("nul") would be true.
TEST_F(PreferenceStoreTest, KeysAreDataWhateverTheyContain) {
  const std::vector<std::string> keys = {
      "",
      "consent_status_Analytics",
      "x'); DROP TABLE preferences; --",
      "\"quoted\" key with spaces",
      "%_wildcards_%",
      "ключ-🚗",
      std::string("nul\0inside", 10),
      std::string("nul\0other!", 10),
  };
  {
    PreferenceStore store(File());
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i));
  }
  PreferenceStore store(File());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int32_t>(i)) << i;
  EXPECT_FALSE(store.HasKey("nul"));
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening) {
  {
    PreferenceStore store(File());
    store.SetString("a", "text");
    store.SetInt("b", 2);
    store.SetFloat("c", 3.5f);
    store.DeleteKey("b");
    // Deleting a key that was never set is no error; the log must still be empty at the end.
    store.DeleteKey("never-set");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", -1), -1);
  }
  {
    PreferenceStore store(File());
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    // A value set after DeleteAll in the same session has to survive reopening while the deleted
    // ones stay gone.
    store.SetInt("after", 1);
  }
  PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("after"), 1);
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(PreferenceStoreTest, SaveFoldsTheLogIntoOneSelfContainedFile) {
  auto copy = folder_ / "copy.sqlite";
  {
    PreferenceStore store(File());
    store.SetString("new_player_data", R"({"coins":5})");
    // The copy is made while the store is still open, so Save, not closing, must have moved the
    // value into the main file.
    ASSERT_TRUE(store.Save());
    // Copying the main file alone, as a backup would, must carry the value.
    std::filesystem::copy_file(File(), copy);
  }
  PreferenceStore fromCopy(copy);
  EXPECT_EQ(fromCopy.GetString("new_player_data"), R"({"coins":5})");
}

TEST_F(PreferenceStoreTest, ConcurrentWritersAndReadersKeepEveryValue) {
  PreferenceStore store(File());
  constexpr int kThreads = 4;
  constexpr int kKeysPerThread = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      for (int i = 0; i < kKeysPerThread; ++i) {
        auto key = Testing::Key("t", t, "_", i);
        // Each value encodes its writer and index: thread 2 at index 7 stores 2007 under "t2_7".
        // Indexes stay below 1000, so no two threads write the same number and a mixed-up value is
        // noticed.
        store.SetInt(key, t * 1000 + i);
        EXPECT_EQ(store.GetInt(key, -1), t * 1000 + i);
        // Nothing sets this key; the call only adds reads that compete with the other threads'
        // writes.
        store.GetString("shared", "");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeysPerThread; ++i) {
      EXPECT_EQ(store.GetInt(Testing::Key("t", t, "_", i), -1), t * 1000 + i);
    }
  }
}

// An integer wider than 32 bits can only come from a file something else wrote; narrowing it would
// hand the game a value nobody stored.
TEST_F(PreferenceStoreTest, WideIntegersFromAForeignWriterReadAsTheDefault) {
  { PreferenceStore store(File()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // 4294967296 is 2 to the power 32, whose low 32 bits are zero, so a narrowing read would give 0
  // instead of the default -1.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO preferences (key, value) VALUES ('wide', 4294967296), ('blob', x'00ff')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  PreferenceStore store(File());
  EXPECT_EQ(store.GetInt("wide", -1), -1);
  EXPECT_TRUE(store.HasKey("blob"));
  // The blob's row exists, so HasKey is true, yet it is none of the three kinds; KindOf therefore
  // gives the same nullopt as for an absent key.
  EXPECT_EQ(store.KindOf("blob"), std::nullopt);
  EXPECT_EQ(store.GetString("blob", "none"), "none");
}

}  // namespace
}  // namespace Engine
