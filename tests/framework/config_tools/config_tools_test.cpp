/*
 * Exercises loading the shipped configuration and laying remote patches over it, both in the
 * running config and across a restart. A permanent patch is saved to disk with a counter-patch
 * that holds what it replaced, and two preference keys record the patch's digest and the digest of
 * the shipped configuration it belongs to. The next permanent patch first undoes the earlier one
 * through the counter-patch, so patches do not pile up. A second call to LoadConfig stands for a
 * restart, since it reads the saved files again. The fixture gives each test its own data folder
 * and resets the process-wide config cache, preferences and paths around it.
 */
#include "framework/core/config/config_tools.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/md5.h"
#include "engine/resources/resources.h"
#include "engine/storage/prefs.h"
#include "framework/core/config/config_node.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/serialization/json/json.h"
#include "framework/framework_modules.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Testing {
namespace {

namespace fs = std::filesystem;
using Serialization::Json::Json;

// A node that follows remote patches, as the logger's does.
class PatchedNode : public JsonConfigNode {
 public:
  // These initial values matter to the tests: a reverted key that the shipped text lacks must
  // bring its member back to them.
  int level = 3;
  std::string mode = "plain";
};

void RegisterPatchedNode(TypeRegistry& registry) {
  // Registering the fields by name is what lets a patch such as PatchedNode/level reach the C++
  // member of a live node.
  registry.Add<PatchedNode>("Test.PatchedNode")
      .Base<JsonConfigNode>()
      .Field("level", &PatchedNode::level)
      .Field("mode", &PatchedNode::mode);
}

// The node's level is written as the string "3" and mode is absent, so reverting a patch puts
// level back from the text and mode back from the code.
constexpr const char* kShipped = R"({"x": "0", "keep": "k", "PatchedNode": {"level": "3"}, "tree": {"a": "1"}})";

class ConfigToolsTest : public ::testing::Test {
 protected:
  ConfigToolsTest() {
    // The process id and test name keep test processes that run side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("config-tools-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run is removed before the first load
    // can read a saved patch from it.
    fs::remove_all(root_);
    Engine::AppPaths::SetDataDirectory(root_);
    RegisterFrameworkModules();
    const ModuleRegistration node[] = {{"Test.ConfigTools", RegisterPatchedNode}};
    TypeRegistry::Global().RegisterModules(node);
    // The cache outlives a single test, so it is reset before and after each one.
    ConfigTools::ResetConfigCache();
  }
  ~ConfigToolsTest() override {
    ConfigTools::ResetConfigCache();
    // The preferences hold the last patch's digest. Left in place, they could make the next test's
    // first patch look already applied.
    Engine::Prefs::Reset();
    Engine::AppPaths::SetDataDirectory(std::nullopt);
    fs::remove_all(root_);
  }

  fs::path File(const char* name) const { return Engine::AppPaths::PersistentDataPath() / name; }
  std::string Read(const char* name) const {
    // A missing file is not an error here: the stream fails to open and the result is an empty
    // string, the same as for an empty file.
    std::ifstream in(File(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Value(const Config& config, const char* key) {
    // Keys may name nested values with slashes, as in "PatchedNode/level". The marker keeps a
    // missing property apart from one with an empty value.
    auto property = config.GetProperty(key);
    return property ? property->Value() : "<absent>";
  }

  fs::path root_;
  LogCapture logs_;
};

TEST_F(ConfigToolsTest, TheShippedTextMatchesTheDigestTheBuildCompiledIn) {
  // Without an override the resources come from their default place, where the text the build
  // digest belongs to is found.
  Engine::AppPaths::SetResourcesDirectory(std::nullopt);
  auto text = ConfigTools::LoadConfigText();
  ASSERT_TRUE(text.has_value());
  ASSERT_TRUE(ConfigTools::GetConfigHash().has_value());
  EXPECT_EQ(ConfigTools::GetChecksum(*text), *ConfigTools::GetConfigHash());
  EXPECT_TRUE(ConfigTools::IsHashValid());

  fs::create_directories(root_ / "res" / "Core");
  std::ofstream(root_ / "res" / "Core" / "config.json") << R"({"edited": "1"})";
  // The override points at a folder whose Core/config.json differs from the shipped text, so it
  // still loads but no longer matches the digest.
  Engine::AppPaths::SetResourcesDirectory(root_ / "res");
  ASSERT_TRUE(ConfigTools::LoadConfigText().has_value());
  EXPECT_FALSE(ConfigTools::IsHashValid());
  // The override is process-wide and the fixture's destructor does not undo it, so the test has
  // to.
  Engine::AppPaths::SetResourcesDirectory(std::nullopt);
}

TEST_F(ConfigToolsTest, MissingShippedTextWarnsAndLoadsCodeDefaults) {
  fs::create_directories(root_ / "empty");
  Engine::AppPaths::SetResourcesDirectory(root_ / "empty");
  EXPECT_FALSE(ConfigTools::LoadConfigText().has_value());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "Local config not found"));
  // With no text to read the load still succeeds and gives an empty config, which leaves nodes at
  // their code defaults.
  auto config = ConfigTools::LoadConfig(true);
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->Properties().Empty() && config->PropertyTrees().Empty());
  Engine::AppPaths::SetResourcesDirectory(std::nullopt);
}

TEST_F(ConfigToolsTest, ACorruptedShippedTextIsReportedAndRaised) {
  // A comma is missing between the two pairs. Unlike a damaged saved patch, which is dropped, a
  // damaged shipped text is passed on to the caller as an exception, after it has been logged.
  EXPECT_ANY_THROW(ConfigTools::LoadConfig(R"({"x": "0" "keep": "k"})"));
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Corrupted config file. Check config.json."));
}

TEST_F(ConfigToolsTest, APermanentPatchIsSavedAndAppliedAgainAtTheNextLoad) {
  auto config = ConfigTools::LoadConfig(kShipped);
  const std::string patch = R"({"x": "1"})";
  ConfigTools::ApplyPatch(*config, patch, true);

  EXPECT_EQ(Value(*config, "x"), "1");
  // The patch is stored exactly as received, and its digest is taken over the same text.
  EXPECT_EQ(Read(ConfigTools::kLastPatchFile), patch);
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey), Engine::Md5Hex(patch));
  // This ties the saved patch to the shipped configuration it was made for; a different digest at
  // a later load makes the patch void.
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kPatchedConfigHashKey), ConfigTools::GetConfigHash().value());
  EXPECT_EQ(Value(*ConfigTools::LoadConfig(kShipped), "x"), "1");
}

TEST_F(ConfigToolsTest, TheSamePatchAgainIsOnlyNoted) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  // A local change on top of the patch works as a marker: if the same patch were applied again, x
  // would go back to "1".
  config->AddOrUpdateProperty("x", "changed locally");
  logs_.Clear();

  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "New patch is identical to currently applied one"));
  EXPECT_EQ(Value(*config, "x"), "changed locally");
}

TEST_F(ConfigToolsTest, ALaterPermanentPatchRevertsWhatTheEarlierOneSetAndItDoesNot) {
  auto config = ConfigTools::LoadConfig(kShipped);
  // The node is fetched before any patch, so the checks on it show that the live object is updated
  // and not just the text behind it.
  auto node = config->GetDeserializedPropertyTree<PatchedNode>("PatchedNode");
  ConfigTools::ApplyPatch(*config, R"({"x": "1", "added": "new", "PatchedNode": {"level": "9", "mode": "loud"}})", true);
  ASSERT_EQ(node->level, 9);
  ASSERT_EQ(node->mode, "loud");

  // Only keep is named here, so x, added and both node values are undone: x goes from "1" to "0",
  // level from 9 to 3, and added disappears.
  ConfigTools::ApplyPatch(*config, R"({"keep": "k2"})", true);

  EXPECT_EQ(Value(*config, "x"), "0");
  EXPECT_EQ(Value(*config, "added"), "<absent>");
  EXPECT_EQ(Value(*config, "keep"), "k2");
  EXPECT_EQ(Value(*config, "PatchedNode/level"), "3");
  EXPECT_EQ(Value(*config, "PatchedNode/mode"), "<absent>");
  // The live node reads like a fresh one: a key the shipped text lacks is back at its code default.
  EXPECT_EQ(node->level, 3);
  EXPECT_EQ(node->mode, "plain");

  // The saved files must describe the same state as memory, with the second patch alone in force.
  auto reloaded = ConfigTools::LoadConfig(kShipped);
  EXPECT_EQ(Value(*reloaded, "x"), "0");
  EXPECT_EQ(Value(*reloaded, "keep"), "k2");
}

TEST_F(ConfigToolsTest, APatchValueNullRemovesTheKeyAndRevertingBringsItBack) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  // The string "null" as a value means removal. This patch also undoes the first one, which is why
  // x is back at "0".
  ConfigTools::ApplyPatch(*config, R"({"keep": "null"})", true);
  EXPECT_EQ(Value(*config, "keep"), "<absent>");
  EXPECT_EQ(Value(*config, "x"), "0");

  // Undoing the removal restores keep with its shipped value, which the counter-patch had kept.
  ConfigTools::ApplyPatch(*config, R"({"x": "2"})", true);
  EXPECT_EQ(Value(*config, "keep"), "k");
  EXPECT_EQ(Value(*config, "x"), "2");
}

TEST_F(ConfigToolsTest, ANewSubTreeGetsNullInTheCounterPatchAndIsRemovedOnRevert) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"fresh": {"y": "1"}, "tree": {"b": "2"}})", true);
  // The counter-patch records "null" for whatever did not exist before, so applying it removes
  // these entries. For the tree that was there, only the added tree/b is listed.
  auto counter = Json::GetPropertyTreeFromJson(Read(ConfigTools::kLastCounterPatchFile));
  ASSERT_NE(counter->GetProperty("fresh"), nullptr);
  EXPECT_EQ(counter->GetProperty("fresh")->Value(), "null");
  EXPECT_EQ(counter->GetProperty("tree/b")->Value(), "null");

  // Changing the new sub-tree again must still remember that it did not exist before any patch.
  ConfigTools::ApplyPatch(*config, R"({"fresh": {"y": "5"}})", true);
  // This patch undoes the one before it. If the second counter-patch had recorded {"y": "1"} for
  // fresh, the sub-tree would survive here.
  ConfigTools::ApplyPatch(*config, R"({"x": "7"})", true);
  EXPECT_EQ(config->GetPropertyTree("fresh"), nullptr);
  EXPECT_EQ(Value(*config, "tree/b"), "<absent>");
  EXPECT_EQ(Value(*config, "tree/a"), "1");
}

TEST_F(ConfigToolsTest, ThreeWayMergePrefersTheFirstSourceAndSkipsRefusedValues) {
  auto patch = Json::GetPropertyTreeFromJson(R"({"a": "1", "b": "2", "c": "3", "t": "over a tree", "s": {"k": "v"}})");
  auto first = Json::GetPropertyTreeFromJson(R"({"a": "first"})");
  auto second = Json::GetPropertyTreeFromJson(R"({"a": "second", "b": "second", "t": {"inner": "x"}, "s": {"k": "old"}})");
  // For every key in the patch the result takes the value from first, then from second, and "null"
  // if neither has it: a gives "first", b gives "second", c gives "null". The value t would
  // replace a tree in second, so it is left out, and s is merged one level down.
  auto counter = ConfigTools::ThreeWayMerge(*patch, first.get(), second.get());
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*counter), R"({"a":"first","b":"second","c":"null","s":{"k":"old"}})");
}

TEST_F(ConfigToolsTest, AFileFromAnOlderShippedConfigurationIsDiscardedAtLoad) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  // A different digest stands for an update that shipped a new configuration after the patch was
  // saved.
  Engine::Prefs::SetString(ConfigTools::kPatchedConfigHashKey, "digest-of-the-previous-version");

  auto reloaded = ConfigTools::LoadConfig(kShipped);
  EXPECT_EQ(Value(*reloaded, "x"), "0");
  EXPECT_FALSE(fs::exists(File(ConfigTools::kLastPatchFile)));
  EXPECT_FALSE(fs::exists(File(ConfigTools::kLastCounterPatchFile)));
  // The fallback "unset" tells an empty stored value from a removed key; the discard stores empty
  // strings.
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kPatchedConfigHashKey, "unset"), "");
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey, "unset"), "");
}

TEST_F(ConfigToolsTest, ACorruptedSavedPatchIsDiscardedAndTheShippedConfigurationLoads) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  // The saved text loses a comma, so it is found and can be read but does not parse.
  std::ofstream(File(ConfigTools::kLastPatchFile), std::ios::trunc) << R"({"x": "1" "keep": "k3"})";

  std::shared_ptr<Config> reloaded;
  // The shipped text is intact, so a damaged patch must not stop the start; it is logged, dropped
  // with its counter-patch, and both keys are emptied.
  ASSERT_NO_THROW(reloaded = ConfigTools::LoadConfig(kShipped));
  EXPECT_EQ(Value(*reloaded, "x"), "0");
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Saved configuration patch is corrupted"));
  EXPECT_FALSE(fs::exists(File(ConfigTools::kLastPatchFile)));
  EXPECT_FALSE(fs::exists(File(ConfigTools::kLastCounterPatchFile)));
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey, "unset"), "");
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kPatchedConfigHashKey, "unset"), "");
}

TEST_F(ConfigToolsTest, BadPatchTextChangesNothing) {
  // A key given twice in one object is refused like broken syntax, for single values and for
  // sub-trees alike.
  const char* bad[] = {R"({"x": "1" "keep": "k3"})", "not json", R"({"x": "1", "x": "2"})", R"({"tree": {"a": "1"}, "tree": {"a": "2"}})"};
  for (const char* patch : bad) {
    SCOPED_TRACE(patch);
    // A fresh config in each round keeps one bad text from influencing the next.
    auto config = ConfigTools::LoadConfig(kShipped);
    logs_.Clear();
    ConfigTools::ApplyPatch(*config, patch, true);
    EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Unable to apply patch. Invalid json format. Details in exception:\n"));
    EXPECT_EQ(Value(*config, "x"), "0");
    // The text is refused before anything is written, so a restart has no patch to trip over.
    EXPECT_FALSE(fs::exists(File(ConfigTools::kLastPatchFile)));
  }
}

// A chain of permanent patches, each starting from the shipped text below, and what the running
// configuration and a restart must both read afterwards.
struct KindChangeCase {
  const char* name;
  std::vector<const char*> patches;
  const char* expected;  // the running configuration; the order of keys does not matter
  // Lets the test library show a failing case by its name; it has to be findable beside the type,
  // hence the friend.
  friend void PrintTo(const KindChangeCase& c, std::ostream* out) { *out << c.name; }
};

// Parsed JSON objects compare by content, so two configs with their keys in a different order
// still count as equal.
nlohmann::json Written(const PropertyTree& tree) { return nlohmann::json::parse(Json::GetJsonFromPropertyTree(tree)); }

class PatchKindChangeTest : public ConfigToolsTest, public ::testing::WithParamInterface<KindChangeCase> {
 protected:
  // Has one plain value and one tree to turn into each other, plus an entry that later patches can
  // touch without affecting either.
  static constexpr const char* kKinds = R"({"leaf": "1", "tree": {"a": "1", "b": "2"}, "other": "o"})";
};

TEST_P(PatchKindChangeTest, TheRunningConfigurationAndARestartAgree) {
  auto config = ConfigTools::LoadConfig(kKinds);
  // Each patch is permanent and so replaces the one before it; the expected text is the shipped
  // one plus the last patch alone.
  for (const char* patch : GetParam().patches) ConfigTools::ApplyPatch(*config, patch, true);
  const nlohmann::json expected = nlohmann::json::parse(GetParam().expected);
  EXPECT_EQ(Written(*config), expected);
  // The second load reads only the shipped text and the saved files. If it differed from memory,
  // the configuration would change on restart without a new patch.
  EXPECT_EQ(Written(*ConfigTools::LoadConfig(kKinds)), expected);
}

// Each case turns a value into a tree, removes a tree or adds a new one, and then patches again.
// In ATreeWhereARemovedTreeWas the first patch removes tree; the second brings back a and b and
// then adds c, giving all three. The empty last patch of ThreePatchesBackToTheShippedKinds only
// undoes the one before. The function at the end names the tests, so case names must be made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatchKindChangeTest,
    ::testing::Values(
        KindChangeCase{"LeafMadeATreeComesBack", {R"({"leaf": {"x": "2"}})", R"({"other": "p"})"},
                       R"({"leaf":"1","other":"p","tree":{"a":"1","b":"2"}})"},
        KindChangeCase{"RemovedTreeComesBack", {R"({"tree": null})", R"({"other": "p"})"},
                       R"({"leaf":"1","other":"p","tree":{"a":"1","b":"2"}})"},
        KindChangeCase{"ALeafMadeATreeTwiceKeepsOnlyTheLatestTree", {R"({"leaf": {"x": "2"}})", R"({"leaf": {"y": "3"}})"},
                       R"({"leaf":{"y":"3"},"other":"o","tree":{"a":"1","b":"2"}})"},
        KindChangeCase{"ANewTreeChangedAgainKeepsOnlyTheLatestTree", {R"({"fresh": {"x": "2"}})", R"({"fresh": {"y": "3"}})"},
                       R"({"leaf":"1","other":"o","tree":{"a":"1","b":"2"},"fresh":{"y":"3"}})"},
        KindChangeCase{"AValueOverALeafMadeATree", {R"({"leaf": {"x": "2"}})", R"({"leaf": "5"})"},
                       R"({"leaf":"5","other":"o","tree":{"a":"1","b":"2"}})"},
        KindChangeCase{"AValueOverANewTree", {R"({"fresh": {"x": "2"}})", R"({"fresh": "5"})"},
                       R"({"leaf":"1","other":"o","fresh":"5","tree":{"a":"1","b":"2"}})"},
        // The shipped tree is back and refuses the value, as it would at a restart.
        KindChangeCase{"AValueWhereARemovedTreeWas", {R"({"tree": null})", R"({"tree": "5"})"},
                       R"({"leaf":"1","other":"o","tree":{"a":"1","b":"2"}})"},
        KindChangeCase{"ATreeWhereARemovedTreeWas", {R"({"tree": null})", R"({"tree": {"c": "3"}})"},
                       R"({"leaf":"1","other":"o","tree":{"a":"1","b":"2","c":"3"}})"},
        KindChangeCase{"ThreePatchesBackToTheShippedKinds", {R"({"tree": null, "leaf": {"x": "2"}})", R"({"leaf": "7"})", R"({})"},
                       R"({"leaf":"1","other":"o","tree":{"a":"1","b":"2"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigToolsTest, ACounterPatchRecordsTheShippedEntryAKindChangeReplaces) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": {"y": "1"}, "tree": null})", true);
  // When a value becomes a tree or a tree is removed, the whole shipped entry is recorded, not
  // only the keys the patch names. That is enough to rebuild it later: x as "0" and tree with its
  // a.
  EXPECT_EQ(Read(ConfigTools::kLastCounterPatchFile), R"({"x":"0","tree":{"a":"1"}})");
}

TEST_F(ConfigToolsTest, ARevertSendsChangeEventsOnlyForValuesThatChange) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1", "keep": "k2"})", true);
  std::vector<std::string> seen;
  auto x = config->GetProperty("x")->ValueChangedFrom.Connect([&](const std::string& v, const std::string&) { seen.push_back("x=" + v); });
  auto keep = config->GetProperty("keep")->ValueChanged.Connect([&](const std::string& v) { seen.push_back("keep=" + v); });
  // x and keep get the values they already have. Undoing the old patch and applying the new one
  // must count as a single step, or listeners would see x go to "0" and back to "1".
  ConfigTools::ApplyPatch(*config, R"({"keep": "k2", "x": "1", "added": "a"})", true);
  EXPECT_TRUE(seen.empty());
  ConfigTools::ApplyPatch(*config, R"({"keep": "k3"})", true);
  // keep moves straight from "k2" to "k3" without an event for the shipped "k" in between, while x
  // is reported once as it falls back to "0".
  EXPECT_EQ(seen, (std::vector<std::string>{"x=0", "keep=k3"}));
}

TEST_F(ConfigToolsTest, ACutOffPatchIsRefusedAndThePatchInForceStays) {
  // The texts end inside an object, a string, an array or an escape, and the last one has no
  // opening bracket. Some hold complete pairs before the cut, so a reader that kept what it had so
  // far would apply half a patch.
  const char* cutOff[] = {R"({"x": "1")", R"({"keep": "k2", "tree": {"a": "3"})", R"({"keep": "k2)", R"([{"keep": "k2"})",
                          R"({"keep": "k2", "tree": {"a": "3\)", R"("keep": "k2")"};
  for (const char* patch : cutOff) {
    SCOPED_TRACE(patch);
    auto config = ConfigTools::LoadConfig(kShipped);
    // From the second round on this patch is already saved and was applied by the load, so the
    // call only notes that it is identical and the starting state is the same.
    ConfigTools::ApplyPatch(*config, R"({"x": "5"})", true);
    const std::string savedId = Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey);
    logs_.Clear();

    ConfigTools::ApplyPatch(*config, patch, true);
    EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Unable to apply patch. Invalid json format. Details in exception:\n"));
    EXPECT_EQ(Value(*config, "x"), "5");
    EXPECT_EQ(Value(*config, "keep"), "k");
    // Refusal must come before the old patch is undone, so memory, the stored digest and the saved
    // file all still belong to the patch with "5".
    EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey), savedId);
    EXPECT_EQ(Read(ConfigTools::kLastPatchFile), R"({"x": "5"})");
  }
  // Text after the closing bracket is still not looked at, and a white-space text is an empty patch.
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "6"} trailing)", true);
  EXPECT_EQ(Value(*config, "x"), "6");
  // An empty patch is a valid one: it sets nothing but still undoes the patch in force, so x
  // returns from "6" to "0".
  ConfigTools::ApplyPatch(*config, " ", true);
  EXPECT_EQ(Value(*config, "x"), "0");
}

TEST_F(ConfigToolsTest, AMissingCounterPatchStopsTheMerge) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  // Without this file there is no record that x was "0" before the patch, so the old patch can't
  // be undone.
  fs::remove(File(ConfigTools::kLastCounterPatchFile));
  ConfigTools::ApplyPatch(*config, R"({"keep": "k2"})", true);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error,
                             "Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!"));
  // The new patch is dropped as a whole instead of being laid over the old one, so keep stays as
  // shipped and x stays patched.
  EXPECT_EQ(Value(*config, "keep"), "k");
  EXPECT_EQ(Value(*config, "x"), "1");
}

// An empty saved patch loads the shipped configuration and an empty or damaged counter-patch stops
// the next merge; each says which file and why, and neither is removed (the keys still name them).
TEST_F(ConfigToolsTest, AnEmptyOrDamagedSavedFileIsSkippedWithALineNamingIt) {
  struct Case {
    const char* file;
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {ConfigTools::kLastPatchFile, "", ConfigTools::kEmptySavedFile},
      {ConfigTools::kLastCounterPatchFile, "", ConfigTools::kEmptySavedFile},
      {ConfigTools::kLastCounterPatchFile, R"({"x": "0" "keep": "k"})", ConfigTools::kDamagedSavedFile},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(std::string(entry.file) + " holding '" + entry.text + "'");
    // Sets up a saved patch and its counter-patch; the config itself is a temporary that is gone
    // after this statement, and only the files and keys matter.
    ConfigTools::ApplyPatch(*ConfigTools::LoadConfig(kShipped), R"({"x": "1"})", true);
    std::ofstream(File(entry.file), std::ios::trunc) << entry.text;
    logs_.Clear();

    auto reloaded = ConfigTools::LoadConfig(kShipped);
    // This second patch is needed because the counter-patch is read only when a patch has to be
    // undone; the load alone would not report it.
    ConfigTools::ApplyPatch(*reloaded, R"({"keep": "k2"})", true);
    const std::string named = std::string(entry.line) + File(entry.file).string();
    EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, named));
    // An empty patch file leaves x at its shipped value. With a bad counter-patch the saved patch
    // itself still loads, so x is "1", and it is the merge of keep that stops.
    if (std::string(entry.file) == ConfigTools::kLastPatchFile) {
      EXPECT_EQ(Value(*reloaded, "x"), "0");
    } else {
      EXPECT_EQ(Value(*reloaded, "x"), "1");
      EXPECT_EQ(Value(*reloaded, "keep"), "k");
      EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, ConfigTools::kMissingCounterPatch));
    }
    EXPECT_TRUE(fs::exists(File(entry.file)));
    fs::remove(File(ConfigTools::kLastPatchFile));
    fs::remove(File(ConfigTools::kLastCounterPatchFile));
    // The stored digest still names the patch with x as "1". Unless it is emptied, the next round
    // would take the same patch as already applied and write no files.
    Engine::Prefs::SetString(ConfigTools::kLastPatchIdKey, "");
  }
}

TEST_F(ConfigToolsTest, ATemporaryPatchChangesOnlyTheRunningConfiguration) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", false);
  EXPECT_EQ(Value(*config, "x"), "1");
  // Nothing reaches the disk, so the next load has no trace of the patch and x is back at "0".
  EXPECT_FALSE(fs::exists(File(ConfigTools::kLastPatchFile)));
  EXPECT_EQ(Value(*ConfigTools::LoadConfig(kShipped), "x"), "0");
}

TEST_F(ConfigToolsTest, AFailedSaveKeepsTheOldPatchInForceAndStillPatchesMemory) {
  auto config = ConfigTools::LoadConfig(kShipped);
  ConfigTools::ApplyPatch(*config, R"({"x": "1"})", true);
  const std::string savedId = Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey);
  // A folder where the temporary file would go makes the write fail.
  fs::create_directories(File("lastPatch.json.tmp"));

  // The save fails but the patch is still applied in memory, so this run uses it while the disk
  // keeps the earlier one.
  ConfigTools::ApplyPatch(*config, R"({"keep": "k2"})", true);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Could not save patch on the disk because of I/O Exception"));
  EXPECT_EQ(Value(*config, "keep"), "k2");
  // The digest must not move on without the file: it would then name a patch that was not saved,
  // and sending that patch again would be skipped as identical.
  EXPECT_EQ(Engine::Prefs::GetString(ConfigTools::kLastPatchIdKey), savedId);
  EXPECT_EQ(Read(ConfigTools::kLastPatchFile), R"({"x": "1"})");
  // A restart falls back to the last patch that was saved in full.
  EXPECT_EQ(Value(*ConfigTools::LoadConfig(kShipped), "x"), "1");
}

}  // namespace
}  // namespace Velmora::Testing
