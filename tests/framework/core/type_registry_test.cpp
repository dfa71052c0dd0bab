/*
 * Fills a registry of its own through a module table and checks lookup by type and by name, the
 * listing of inheriting types, creation and declarations. The test types include interfaces, an
 * abstract class, concrete services and an unrelated class, registered in a fixed order that the
 * listing test depends on. Constructor counters show whether an object was built, not just whether
 * null came back.
 */
#include "framework/core/reflection/type_registry.h"

#include <gtest/gtest.h>

#include "framework/core/exceptions/exceptions.h"
#include "framework/core/reflection/type_builder.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora {
namespace {

struct IService {
  virtual ~IService() = default;
  virtual std::string Name() const = 0;
};
struct IFacade : IService {};
struct Padding {
  virtual ~Padding() = default;
  int filler[4] = {};
};
// A second base first, so the interface part does not start at the object's address.
struct FacadeImpl : Padding, IFacade {
  std::string Name() const override { return "facade"; }
};
struct ModuleImpl : IService {
  // The count runs on across tests in the process, so a test that reads it sets it to 0 first.
  static inline int created = 0;
  ModuleImpl() { ++created; }
  std::string Name() const override { return "module"; }
};
struct AbstractService : IService {};
struct Unrelated {
  static inline int created = 0;
  Unrelated() { ++created; }
};
struct Marker {
  std::string key;
};

void Register(TypeRegistry& registry) {
  registry.Add<IService>("Tests.IService").Interface();
  registry.Add<IFacade>("Tests.IFacade").Interface().Base<IService>().Declare(Marker{"facade/key"});
  registry.Add<Padding>("Tests.Padding");
  // Only Padding and IFacade are named here; the link to IService comes through the base
  // registered for IFacade.
  registry.Add<FacadeImpl>("Tests.FacadeImpl").Base<Padding>().Base<IFacade>();
  registry.Add<AbstractService>("Tests.AbstractService").Abstract().Base<IService>();
  registry.Add<ModuleImpl>("Tests.ModuleImpl").Base<IService>().FormerlyKnownAs("Tests.Old.ModuleImpl");
  registry.Add<Unrelated>("Tests.Unrelated");
}

class TypeRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The module name given here is what QualifiedName puts after the comma: "Tests.ModuleImpl,
    // Tests.Module".
    const ModuleRegistration modules[] = {{"Tests.Module", &Register}};
    registry_.RegisterModules(modules);
  }
  TypeRegistry registry_;
  Testing::LogCapture log_;
};

TEST_F(TypeRegistryTest, NameLookups) {
  const TypeInfo* module = registry_.Find<ModuleImpl>();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(registry_.Find("Tests.ModuleImpl"), module);
  EXPECT_EQ(registry_.Find("Tests.ModuleImpl, Tests.Module"), module);
  EXPECT_EQ(registry_.Find("Tests.Old.ModuleImpl"), module);
  EXPECT_EQ(registry_.Find("Tests.Missing"), nullptr);
  EXPECT_EQ(module->Name(), "ModuleImpl");
  EXPECT_EQ(module->QualifiedName(), "Tests.ModuleImpl, Tests.Module");
}

TEST_F(TypeRegistryTest, GenericNameWithoutModuleIsAProgrammingError) {
  Exceptions::Initialize(nullptr);
  // A generic name without its module counts as misuse and throws, unlike "Tests.Missing", which
  // just gives null.
  EXPECT_THROW(registry_.Find("Tests.List`1[Tests.ModuleImpl]"), ArgumentException);
  Exceptions::Deinitialize();
}

TEST_F(TypeRegistryTest, InheritingTypesKeepRegistrationOrder) {
  const TypeInfo& service = *registry_.Find<IService>();
  auto names = [](const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> result;
    for (const TypeInfo* type : types) result.push_back(type->FullName());
    return result;
  };
  // FacadeImpl is listed although its path to IService runs through IFacade, while IService itself
  // is not.
  EXPECT_EQ(names(registry_.GetInheritingTypes(service, true, true)),
            (std::vector<std::string>{"Tests.IFacade", "Tests.FacadeImpl", "Tests.AbstractService", "Tests.ModuleImpl"}));
  // With both flags off, IFacade and AbstractService drop out and the other two keep their order.
  EXPECT_EQ(names(registry_.GetInheritingTypes(service, false, false)),
            (std::vector<std::string>{"Tests.FacadeImpl", "Tests.ModuleImpl"}));
}

TEST_F(TypeRegistryTest, FirstRegistrationWins) {
  // The C++ type already has an entry, so the new name is dropped and "Tests.Other" finds nothing.
  registry_.Add<Unrelated>("Tests.Other");
  registry_.Add<ModuleImpl>("Tests.ModuleImpl2");
  EXPECT_EQ(registry_.Find("Tests.Other"), nullptr);
  EXPECT_EQ(registry_.Find<ModuleImpl>()->FullName(), "Tests.ModuleImpl");
  const ModuleRegistration again[] = {{"Tests.Module", &Register}};
  registry_.RegisterModules(again);
  // Seven is the number of Add calls in Register; running the same module again adds nothing.
  EXPECT_EQ(registry_.Types().size(), 7u);
}

TEST_F(TypeRegistryTest, CreateInstanceChecksTheInterfaceBeforeConstructing) {
  Unrelated::created = 0;
  ModuleImpl::created = 0;
  EXPECT_EQ(registry_.CreateInstance<IService>("Tests.Unrelated"), nullptr);
  EXPECT_EQ(registry_.CreateInstance<IService>("Tests.AbstractService"), nullptr);
  EXPECT_EQ(registry_.CreateInstance<IService>("Tests.Nothing"), nullptr);
  // A count of 0 shows that Unrelated was turned down before its constructor ran; a check made
  // after construction would leave 1.
  EXPECT_EQ(Unrelated::created, 0);

  auto module = registry_.CreateInstance<IService>("Tests.Old.ModuleImpl");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Name(), "module");
  EXPECT_EQ(ModuleImpl::created, 1);

  // The cast goes through the registered bases, adjusting for the interface's place in the object.
  auto facade = registry_.CreateInstance<IService>("Tests.FacadeImpl");
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->Name(), "facade");
  EXPECT_NE(dynamic_cast<FacadeImpl*>(facade.get()), nullptr);
}

TEST_F(TypeRegistryTest, DeclarationsBelongToTheTypeItself) {
  ASSERT_NE(registry_.Find<IFacade>()->Find<Marker>(), nullptr);
  EXPECT_EQ(registry_.Find<IFacade>()->Find<Marker>()->key, "facade/key");
  // FacadeImpl derives from IFacade yet does not take over its Marker, whereas IsAssignableTo does
  // follow the bases, from derived to base.
  EXPECT_EQ(registry_.Find<FacadeImpl>()->Find<Marker>(), nullptr);
  EXPECT_TRUE(registry_.Find<FacadeImpl>()->IsAssignableTo(*registry_.Find<IService>()));
  EXPECT_FALSE(registry_.Find<IService>()->IsAssignableTo(*registry_.Find<FacadeImpl>()));
}

}  // namespace
}  // namespace Velmora
