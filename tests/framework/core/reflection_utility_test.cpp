/*
 * Creates objects from registered type names and checks which constructor the arguments select,
 * then finds a versioned configuration node through its interface and upgrades it. The fixture
 * puts its types into the process-wide registry and switches Exceptions on around each test, which
 * decides whether a constructor mismatch throws or is logged. The greeting text, read through the
 * interface, shows which constructor ran.
 */
#include "framework/core/reflection/reflection_utility.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/config/i_versioned_config_node.h"
#include "framework/core/core_module.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/metadata/application_metadata_config_node.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/framework_modules.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora {
namespace {

using Testing::LogCapture;

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};
struct Greeter : IGreeter {
  Greeter() = default;
  Greeter(std::string name, int times) : name(std::move(name)), times(times) {}
  // The product is cut to an integer, so 0.3 gives 3 greetings, and name keeps its default
  // "nobody".
  explicit Greeter(double volume) : times(static_cast<int>(volume * 10)) {}
  std::string Greet() const override {
    std::string text;
    for (int i = 0; i < times; ++i) text += "hello " + name + ";";
    return text;
  }
  std::string name = "nobody";
  int times = 1;
};
struct Stranger {};

void Register() {
  TypeRegistry& registry = TypeRegistry::Global();
  // The global registry outlives a single test, so a later SetUp finds Greeter already there and
  // adds nothing.
  if (registry.Find<Greeter>() != nullptr) return;
  registry.Add<IGreeter>("Tests.IGreeter").Interface();
  registry.Add<Greeter>("Tests.Greeter").Base<IGreeter>().FormerlyKnownAs("Tests.OldGreeter").Constructor<std::string, int>().Constructor<double>();
  registry.Add<Stranger>("Tests.Stranger");
}

class ReflectionUtilityTest : public testing::Test {
 protected:
  void SetUp() override {
    Register();
    Exceptions::Initialize(nullptr);
  }
  void TearDown() override { Exceptions::Deinitialize(); }
  LogCapture log_;
};

TEST_F(ReflectionUtilityTest, CreateInstanceFindsTheConstructorThatTakesTheArguments) {
  // The literal "ann" reaches the std::string constructor, although the argument itself is a
  // character array.
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.Greeter", "ann", 2)->Greet(), "hello ann;hello ann;");
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.OldGreeter, Tests", std::string("bo"), 1)->Greet(), "hello bo;");
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.Greeter", 0.3)->Greet(), "hello nobody;hello nobody;hello nobody;");
  // Without arguments the default constructor runs, though Register lists only the other two.
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.Greeter")->Greet(), "hello nobody;");
  auto greeter = ReflectionUtility::CreateInstance<Greeter>(*TypeRegistry::Global().Find<Greeter>(), "cy", 1);
  ASSERT_NE(greeter, nullptr);
  EXPECT_EQ(greeter->name, "cy");
}

TEST_F(ReflectionUtilityTest, UnknownOrUnsuitableTypesGiveNoneAndWrongArgumentsAreAnError) {
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.NoSuchGreeter", 1), nullptr);
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.Stranger"), nullptr);
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.IGreeter"), nullptr);
  // The three lookups above return null quietly; only the constructor mismatch below is reported.
  EXPECT_TRUE(log_.Entries().empty());
  // An int where the constructor takes a double is no match: the types must be exact.
  EXPECT_THROW(ReflectionUtility::CreateInstance<IGreeter>("Tests.Greeter", 3), ArgumentException);
  Exceptions::Deinitialize();
  // With Exceptions off, the mismatch gives null and an error entry instead of an
  // ArgumentException.
  EXPECT_EQ(ReflectionUtility::CreateInstance<IGreeter>("Tests.Greeter", "ann"), nullptr);
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Type 'Tests.Greeter' has no constructor that takes these arguments"));
}

TEST(VersionedConfigNodeTest, TheMetadataNodeIsFoundAsAVersionedNodeAndUpgradesThroughTheContract) {
  RegisterFrameworkModules();
  const TypeInfo* contract = TypeRegistry::Global().Find<IVersionedConfigNode>();
  ASSERT_NE(contract, nullptr);
  // The two flags leave out interfaces and abstract types, so the front entry can be created
  // below.
  const auto versioned = ReflectionUtility::GetInheritingTypes(*contract, false, false);
  ASSERT_FALSE(versioned.empty());
  EXPECT_EQ(versioned.front()->FullName(), "Velmora.Metadata.Configuration.ApplicationMetadataConfigNode");

  auto node = ReflectionUtility::CreateInstance<IVersionedConfigNode>(*versioned.front());
  ASSERT_NE(node, nullptr);
  auto& metadata = dynamic_cast<Metadata::Configuration::ApplicationMetadataConfigNode&>(*node);
  // Putting the former endpoint back gives the first upgrade something to replace; the second
  // finds nothing left and returns false.
  metadata.advertisingAttributionReportEndpoint = std::string(metadata.kFormerAttributionReportEndpoint);
  EXPECT_TRUE(node->UpgradeVersion());
  EXPECT_FALSE(node->UpgradeVersion());
}

}  // namespace
}  // namespace Velmora
