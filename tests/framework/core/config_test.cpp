/*
 * Exercises how Config turns sub-trees of a JSON property tree into typed nodes and how patches
 * reach nodes that are already held. Each test loads a Config from literal JSON, asks for a node
 * by key and compares its fields with the code defaults and the text. Patches go in through Update
 * as further JSON trees, in which null removes a key. The last three tests drive the Exceptions
 * switch, which reads the diagnostics sub-tree. The type registry and that switch are
 * process-wide, so the fixture registers the types before each test and resets the switch
 * afterwards.
 */
#include "framework/core/config/config.h"

#include <gtest/gtest.h>

#include "framework/core/config/framework_config_nodes.h"
#include "framework/core/core_module.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/serialization/json/json.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora {
namespace {

using Serialization::Json::Json;
using Testing::LogCapture;

// A node that follows remote patches.
class LiveNode : public JsonConfigNode {
 public:
  // These initial values are what the patch test expects back once a key is removed, so changing
  // one means changing the expectations there.
  std::int32_t level = 3;
  std::string mode = "calm";
  std::vector<std::string> tags{"t"};
};

const ModuleRegistration kModules[] = {
    {kCoreModuleName, &RegisterCoreModule},
    {"Tests.Config",
     [](TypeRegistry& registry) {
       registry.Add<LiveNode>("Tests.LiveNode")
           .Base<JsonConfigNode>()
           .Field("level", &LiveNode::level)
           .Field("mode", &LiveNode::mode)
           .Field("tags", &LiveNode::tags);
     }},
};

class ConfigTest : public testing::Test {
 protected:
  // Runs before every test against the one global registry, so the same module table is registered
  // again and again within a single run.
  void SetUp() override { TypeRegistry::Global().RegisterModules(kModules); }
  // The switch outlives a test. Without this reset, a test that turned throwing on would change
  // what the next one sees.
  void TearDown() override { Exceptions::Deinitialize(); }

  static std::unique_ptr<Config> Load(const char* json) {
    return std::make_unique<Config>(*Json::GetPropertyTreeFromJson(json));
  }
  LogCapture log_;
};

TEST_F(ConfigTest, NodeIsBuiltOnceWhileHeldAndDefaultsFillMissingKeys) {
  auto config = Load(R"({"servicesFacade":{"waitForRemoteConfig":true,"servicesConfig":{"assetsServiceType":"X.Assets"}}})");
  auto first = config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>("servicesFacade");
  auto second = config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>("servicesFacade");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->waitForRemoteConfig);
  EXPECT_TRUE(first->initializeCoreAutomatically);
  EXPECT_EQ(first->remoteConfigHandlerTypeName, "Velmora.Initialization.PluginsRemoteConfigHandler");
  EXPECT_EQ(first->servicesConfig.assetsServiceType, "X.Assets");
  EXPECT_EQ(first->servicesConfig.localizationServiceType, "");

  // Tests that the config holds no strong reference. Both shared pointers must go before the weak
  // one can expire, and the request that follows then has to build a new node.
  std::weak_ptr<ServicesFacadeConfigNode> weak = first;
  first.reset();
  second.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_NE(config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>("servicesFacade"), nullptr);
}

TEST_F(ConfigTest, MissingKeyGivesASharedDefaultNodeWithoutALogLine) {
  auto config = Load(R"({})");
  auto node = config->GetDeserializedPropertyTree<PluginsRemoteHandlerConfig>("PluginsRemoteHandlerConfig");
  EXPECT_EQ(node->coreDiffKey, "CORE_CONFIG_DIFF");
  // The first node is still held here, so equal pointers show that a default node is shared just
  // like one read from JSON.
  EXPECT_EQ(node, config->GetDeserializedPropertyTree<PluginsRemoteHandlerConfig>("PluginsRemoteHandlerConfig"));
  EXPECT_TRUE(log_.Entries().empty());
  EXPECT_EQ(node->Key(), "PluginsRemoteHandlerConfig");
}

TEST_F(ConfigTest, UnreadableSubTreeLogsAndGivesDefaults) {
  // Only servicesConfig has the wrong shape, a string in place of an object, yet the whole node
  // falls back. The readable waitForRemoteConfig is true in the text and still ends up false.
  auto config = Load(R"({"servicesFacade":{"waitForRemoteConfig":true,"servicesConfig":"oops"}})");
  auto node = config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>("servicesFacade");
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->waitForRemoteConfig);
  // The message is checked in two pieces, so the error detail between them can change without
  // breaking the test.
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Error while deserializing config for key servicesFacade:\n"));
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, ". Defaulting values"));
}

TEST_F(ConfigTest, PatchRefreshesLiveNodesAndARemovedKeyReturnsToItsDefault) {
  auto config = Load(R"({"LiveNode":{"level":5,"tags":["a","b"]},"servicesFacade":{"waitForRemoteConfig":true}})");
  auto live = config->GetDeserializedPropertyTree<LiveNode>("LiveNode");
  auto facade = config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>("servicesFacade");
  EXPECT_EQ(live->Key(), "LiveNode");
  int updates = 0;
  auto connection = live->UpdatedExternally.Connect([&] { ++updates; });

  // A patch merges instead of replacing. Level is not mentioned and stays 5, while the tags patch
  // addresses the list by index: "1":"c" turns ["a","b"] into ["a","c"].
  config->Update(*Json::GetPropertyTreeFromJson(R"({"LiveNode":{"mode":"wild","tags":{"1":"c"}},"servicesFacade":{"waitForRemoteConfig":false}})"));
  EXPECT_EQ(live->level, 5);
  EXPECT_EQ(live->mode, "wild");
  EXPECT_EQ(live->tags, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(config->GetDeserializedPropertyTree<LiveNode>("LiveNode"), live);
  // A node that does not ask for external updates keeps what it read.
  EXPECT_TRUE(facade->waitForRemoteConfig);

  // Null removes the loaded 5, so level drops to the member's initial 3, and mode keeps the value
  // from the earlier patch.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"LiveNode":{"level":null}})"));
  EXPECT_EQ(live->level, 3);
  EXPECT_EQ(live->mode, "wild");
  // Removing the whole sub-tree resets the remaining fields too and still signals the node, which
  // makes three updates for three patches.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"LiveNode":null})"));
  EXPECT_EQ(live->mode, "calm");
  EXPECT_EQ(updates, 3);
}

TEST_F(ConfigTest, NodeCreatedForAnAbsentKeyFollowsAPatchThatAddsIt) {
  auto config = Load(R"({})");
  auto live = config->GetDeserializedPropertyTree<LiveNode>("LiveNode");
  // The node was built while the tree had no such key, so the config must link the two when the
  // key first appears.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"LiveNode":{"level":8}})"));
  EXPECT_EQ(live->level, 8);
  EXPECT_EQ(config->GetDeserializedPropertyTree<LiveNode>("LiveNode"), live);
}

TEST_F(ConfigTest, ClearWeakReferencesForgetsNodes) {
  auto config = Load(R"({"diagnostics":{"throwExceptions":false}})");
  auto node = config->GetDeserializedPropertyTree<DiagnosticsConfig>("diagnostics");
  EXPECT_FALSE(node->throwExceptions);
  config->ClearWeakReferences();
  // The old node is still held, so its address cannot be reused and a different pointer proves
  // that a new node was built.
  EXPECT_NE(config->GetDeserializedPropertyTree<DiagnosticsConfig>("diagnostics"), node);
}

struct ThrowCase {
  const char* diagnostics;  // JSON of the configuration
  bool throws;
};

TEST_F(ConfigTest, ExceptionsFollowDiagnostics) {
  // An absent section or key means throwing. Text is compared without regard to case, and a word
  // that is neither true nor false, such as "no", turns throwing off.
  const ThrowCase cases[] = {{R"({})", true},
                             {R"({"diagnostics":{}})", true},
                             {R"({"diagnostics":{"throwExceptions":"False"}})", false},
                             {R"({"diagnostics":{"throwExceptions":false}})", false},
                             {R"({"diagnostics":{"throwExceptions":"TRUE"}})", true},
                             {R"({"diagnostics":{"throwExceptions":"no"}})", false}};
  for (const ThrowCase& c : cases) {
    auto config = Load(c.diagnostics);
    Exceptions::Initialize(config->GetPropertyTree("diagnostics"));
    // Drops lines logged by earlier cases, so the check below can only match this case's own
    // message.
    log_.Clear();
    if (c.throws) {
      EXPECT_THROW(Exceptions::Throw(ArgumentException("boom")), ArgumentException) << c.diagnostics;
    } else {
      EXPECT_NO_THROW(Exceptions::Throw(ArgumentException("boom"))) << c.diagnostics;
      EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Exception has not been thrown! boom")) << c.diagnostics;
    }
  }
}

TEST_F(ConfigTest, ExceptionsOnlyLogBeforeStartUpAndAnnounceWhatWouldBeThrown) {
  // Puts the switch into its state before start-up explicitly, so the test does not rely on what
  // ran before it.
  Exceptions::Deinitialize();
  std::string announced;
  auto connection = Exceptions::WouldThrow().Connect([&](const std::exception& e) { announced = e.what(); });
  EXPECT_NO_THROW(Exceptions::Throw(ArgumentException("early")));
  EXPECT_EQ(announced, "early");
}

TEST_F(ConfigTest, ExceptionsFollowPatchesOfDiagnostics) {
  auto config = Load(R"({"diagnostics":{"throwExceptions":"true"}})");
  Exceptions::Initialize(config->GetPropertyTree("diagnostics"));
  // Initialize is not called again, so the new value has to arrive through the sub-tree handed
  // over at the start.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"diagnostics":{"throwExceptions":"false"}})"));
  EXPECT_FALSE(Exceptions::ThrowExceptions());
  // Removing the key brings back the default, "true".
  config->Update(*Json::GetPropertyTreeFromJson(R"({"diagnostics":{"throwExceptions":null}})"));
  EXPECT_TRUE(Exceptions::ThrowExceptions());
  config->Update(*Json::GetPropertyTreeFromJson(R"({"diagnostics":{"throwExceptions":"False"}})"));
  EXPECT_FALSE(Exceptions::ThrowExceptions());
}

}  // namespace
}  // namespace Velmora
