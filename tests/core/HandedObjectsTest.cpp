// Objects lent by name and type, and objects handed over with their ownership: a receiver
// that asks for another type gets null and one log line, never the address as another type.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/HandedObjects.h"
#include "engine/core/HandedOwnership.h"
#include "tests/support/LogCapture.h"

namespace {

struct Base {
  virtual ~Base() = default;
  int tag = 1;
};
struct Derived : Base {};
struct Other {
  int tag = 2;
};

TEST(HandedObjects, AnObjectComesBackOnlyAsTheTypeItWasLentAs) {
  Derived derived;
  const Derived fixed;
  HandedObjects objects;
  objects.Set<Base>("AsBase", &derived);
  objects.Set("AsDerived", &derived);
  objects.Set("Fixed", &fixed);

  struct Case {
    const char* what;
    const void* got;
    const void* expected;
    const char* logged;  // null: no line
  };
  LogCapture log;
  const Case cases[] = {
      {"the lent type", objects.Get<Base>("AsBase"), static_cast<Base*>(&derived), nullptr},
      {"a const view of it", objects.Get<const Derived>("AsDerived"), &derived, nullptr},
      {"a const lent as const", objects.Get<const Derived>("Fixed"), &fixed, nullptr},
      {"nothing lent there", objects.Get<Base>("Missing"), nullptr, nullptr},
      {"a base of the lent type", objects.Get<Base>("AsDerived"), nullptr, "AsDerived was handed over as"},
      {"a type derived from it", objects.Get<Derived>("AsBase"), nullptr, "not as (anonymous namespace)::Derived*"},
      {"an unrelated type", objects.Get<Other>("AsBase"), nullptr, "AsBase was handed over as (anonymous namespace)::Base*"},
      {"a writable view of a const", objects.Get<Derived>("Fixed"), nullptr, "Fixed was handed over as"},
  };
  size_t lines = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << c.what;
    if (c.logged != nullptr) {
      ++lines;
      EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
  }
  EXPECT_EQ(log.Lines().size(), lines);
}

TEST(HandedObjects, NullTakesTheKeyAwayAndAMergeTakesTheOthersObjects) {
  Base first;
  Base second;
  Other other;
  HandedObjects objects;
  objects.Set("A", &first);
  objects.Set("B", &first);
  objects.Set<Base>("B", nullptr);
  EXPECT_FALSE(objects.Has("B"));

  HandedObjects later;
  later.Set("A", &second);
  later.Set("C", &other);
  objects.MergeFrom(later);
  EXPECT_EQ(objects.Get<Base>("A"), &second);
  EXPECT_EQ(objects.Get<Other>("C"), &other);
  EXPECT_FALSE(objects.Has("B"));
}

// The lender writes the address text and the typed object in one call; a screen handing on
// what it was lent carries the text as it stands (it never reads it) and the object as typed.
TEST(HandedObjects, ALoanWritesTheAddressTextAndTheObjectAndIsHandedOnAsItCame) {
  Derived derived;
  ParamMap params;
  HandedObjects objects;
  LendWithAddress<Base>(params, objects, "Game", &derived);
  EXPECT_EQ(params.GetString("Game"), std::to_string(reinterpret_cast<intptr_t>(static_cast<Base*>(&derived))));
  EXPECT_EQ(objects.Get<Base>("Game"), &derived);

  ParamMap text{{"Game", "1234"}};
  ParamMap onParams;
  HandedObjects onObjects;
  LendOn<Base>(text, objects, "Game", onParams, onObjects);
  EXPECT_EQ(onParams, (ParamMap{{"Game", "1234"}}));
  EXPECT_EQ(onObjects.Get<Base>("Game"), &derived);

  // Nothing lent: the key's text is handed on empty, and no object.
  ParamMap noneParams;
  HandedObjects noneObjects;
  LendOn<Base>(ParamMap(), HandedObjects(), "Game", noneParams, noneObjects);
  EXPECT_EQ(noneParams, (ParamMap{{"Game", ""}}));
  EXPECT_FALSE(noneObjects.Has("Game"));
}

struct Counted {
  explicit Counted(int* deleted) : deleted(deleted) {}
  ~Counted() { ++*deleted; }
  int* deleted;
};

TEST(HandedOwnership, TheFirstTakerOfTheRightTypeOwnsTheObject) {
  int deleted = 0;
  auto* object = new Counted(&deleted);
  const HandedOwnership handed(std::unique_ptr<Counted>{object});
  const HandedOwnership copy = handed;  // as the queue copies an event
  LogCapture log;
  EXPECT_EQ(copy.Take<Other>(), nullptr);
  EXPECT_TRUE(log.Contains("HandedOwnership::Take the object handed over is a (anonymous namespace)::Counted, not a "
                           "(anonymous namespace)::Other"));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(handed.HasObject()) << "a wrong taker leaves the object in place";

  std::unique_ptr<Counted> taken = copy.Take<Counted>();
  EXPECT_EQ(taken.get(), object);
  EXPECT_FALSE(handed.HasObject());
  EXPECT_EQ(handed.Take<Counted>(), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u) << "nothing left to take is no fault";
  taken.reset();
  EXPECT_EQ(deleted, 1);
}

TEST(HandedOwnership, AnObjectNobodyTookGoesWithTheLastCopy) {
  int deleted = 0;
  {
    HandedOwnership handed(std::make_unique<Counted>(&deleted));
    {
      const HandedOwnership copy = handed;
    }
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(HandedOwnership().HasObject());
}

}  // namespace
