/*
 * Checks that component queries by type give the same answers as a plain dynamic_cast over the
 * same components. AddKinds puts 80 Kind and 80 Plain types on one object, and ByDynamicCast
 * builds the lists to compare with. The queries run over two objects and in two passes, so an
 * answer wrongly reused for another type, object or pass shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component_cast.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using ComponentCastTest = WorldTest;

class IProbe {
 public:
  virtual ~IProbe() = default;
  virtual int Tag() const = 0;
};

class IOther {
 public:
  virtual ~IOther() = default;
};

struct NoBase {};

// Many concrete types, some with the interfaces in different places of their bases, so the answers
// remembered per type are exercised with different pointer adjustments and with types that share a
// slot of the remembered answers.
template <int N>
class Kind : public std::conditional_t<N % 3 == 0, IOther, NoBase>, public Behaviour, public IProbe {
 public:
  int Tag() const override { return N; }
};
template <int N>
class Plain : public Behaviour {};
// Matches queries for Kind<1> as well as for itself, so a query by a concrete type has to accept
// subclasses and not just the exact type.
class Derived : public Kind<1> {};

template <int... N>
void AddKinds(SceneObject& object, std::integer_sequence<int, N...>) {
  (object.AddComponent<Kind<N>>(), ...);
  (object.AddComponent<Plain<N>>(), ...);
}

// Walks the components by index, so comparing a query's result with this vector checks the order
// of the matches as well as which ones are found.
template <typename T>
std::vector<T*> ByDynamicCast(const SceneObject& object) {
  std::vector<T*> found;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    if (auto* match = dynamic_cast<T*>(&object.ComponentAt(i))) found.push_back(match);
  }
  return found;
}

TEST_F(ComponentCastTest, QueriesAnswerAsDynamicCastForEveryTypeAndEveryTime) {
  auto& object = SceneObject::Create("many");
  AddKinds(object, std::make_integer_sequence<int, 80>{});
  object.AddComponent<Derived>();
  auto& second = SceneObject::Create("second");
  second.AddComponent<Plain<7>>();
  second.AddComponent<Kind<5>>();
  // Twice: the first pass takes the answers, the second reads them back.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (const SceneObject* o : {&object, &second}) {
      EXPECT_EQ(o->GetComponents<IProbe>(), ByDynamicCast<IProbe>(*o));
      EXPECT_EQ(o->GetComponents<IOther>(), ByDynamicCast<IOther>(*o));
      EXPECT_EQ(o->GetComponents<Behaviour>(), ByDynamicCast<Behaviour>(*o));
      EXPECT_EQ(o->GetComponents<Kind<1>>(), ByDynamicCast<Kind<1>>(*o));
      EXPECT_EQ(o->GetComponents<Derived>(), ByDynamicCast<Derived>(*o));
      EXPECT_EQ(o->GetComponents<Plain<79>>(), ByDynamicCast<Plain<79>>(*o));
      EXPECT_EQ(o->GetComponent<Transform>(), &o->Transform());
    }
    int sum = 0;
    for (auto* probe : object.GetComponents<IProbe>()) sum += probe->Tag();
    // The tags 0 to 79 add up to 3160, and Derived adds the 1 it inherits from Kind<1>, so 3161 is
    // expected.
    EXPECT_EQ(sum, 79 * 80 / 2 + 1);
    EXPECT_EQ(second.GetComponent<IProbe>()->Tag(), 5);
    EXPECT_EQ(ComponentCast<IProbe>(static_cast<Component*>(nullptr)), nullptr);
    const Component& constant = *second.GetComponent<Kind<5>>();
    EXPECT_EQ(ComponentCast<IProbe>(&constant), dynamic_cast<const IProbe*>(&constant));
  }
}

}  // namespace
}  // namespace Engine::Testing
