/*
 * Exercises the two singleton bases: a plain object built on first use and kept until
 * ResetInstance, and a component that Instance() places on an engine object of its own. Ledger
 * counts constructions and LazyInit calls in statics, which outlive the instance, so its test
 * resets and zeroes them before measuring.
 */
#include "framework/singleton.h"

#include "support/headless.h"

namespace {

struct Ledger : framework::Singleton<Ledger> {
  static inline int constructed = 0;
  static inline int inits = 0;
  int value = 0;
  Ledger() { ++constructed; }
  // The nested Instance() can return this object only if it is stored before LazyInit runs;
  // otherwise the call would recurse or build a second Ledger.
  void LazyInit() override {
    ++inits;
    value = 7;
    // LazyInit may already reach its own instance.
    EXPECT_EQ(&Instance(), this);
  }
};

struct Courier : framework::SingletonComponent<Courier> {};

class Singletons : public test::Headless {};

TEST_F(Singletons, PlainInstanceIsMadeOnceAndInitialisedOnce) {
  Ledger::ResetInstance();
  Ledger::constructed = Ledger::inits = 0;
  EXPECT_FALSE(Ledger::HasInstance());
  Ledger& first = Ledger::Instance();
  Ledger& second = Ledger::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.value, 7);
  EXPECT_EQ(Ledger::constructed, 1);
  EXPECT_EQ(Ledger::inits, 1);
  Ledger::ResetInstance();
}

TEST_F(Singletons, ComponentInstanceLivesOnAnObjectNamedAfterItsTypeAndComesBackAfterDestruction) {
  Courier* c = Courier::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject().name, "Courier");
  EXPECT_TRUE(c->gameObject().dontDestroyOnLoad());
  EXPECT_EQ(Courier::Instance(), c);
  EXPECT_EQ(eng::ObjectCount(), 1u);

  eng::Destroy(c->gameObject());
  // The frame lets the destruction take effect before HasInstance is asked.
  Frames(1);
  EXPECT_FALSE(Courier::HasInstance());
  Courier* again = Courier::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject().name, "Courier");
  // One match shows that the new component replaced the destroyed one.
  EXPECT_EQ(eng::FindObjectsOfType<Courier>().size(), 1u);
}

TEST(ShortTypeName, DropsNamespacesAndTemplateArguments) {
  EXPECT_EQ(framework::ShortTypeName(typeid(Courier)), "Courier");  // "(anonymous namespace)::Courier"
  EXPECT_EQ(framework::ShortTypeName(typeid(std::string)), "basic_string");
  EXPECT_EQ(framework::ShortTypeName(typeid(int)), "int");
}

}  // namespace
