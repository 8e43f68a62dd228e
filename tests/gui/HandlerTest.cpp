// Handlers attached to a component's event codes: member functions of the object that
// handles them, and the plain callback form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Component.h"
#include "engine/gui/GUIHandler.h"
#include "engine/gui/GUITypes.h"

namespace {


constexpr int32_t kCode = 0x7123;

// A screen as the game writes them: it owns nothing of the tree and handles its controls'
// events in member functions.
class Listening {
 public:
  explicit Listening(std::string name) : name_(std::move(name)) {}
  virtual ~Listening() = default;
  void Clicked(const GUIEvent& event) { heard.push_back(name_ + " clicked " + std::to_string(event.p1)); }
  void Released(const GUIEvent&) { heard.push_back(name_ + " released"); }
  void Pressed() { heard.push_back(name_ + " pressed"); }
  // A result is allowed and not used.
  bool Handled(const GUIEvent&) {
    heard.push_back(name_ + " handled");
    return true;
  }
  std::vector<std::string> heard;

 private:
  std::string name_;
};

// A state with other bases in front: the member function of the listening base must be called
// on that base, not on the start of the object.
class Padding {
 public:
  virtual ~Padding() = default;
  int64_t filler[4] = {1, 2, 3, 4};
};
class Screenlike : public Padding, public Listening {
 public:
  Screenlike() : Listening("screen") {}
  void Own(const GUIEvent&) { heard.push_back("own " + std::to_string(filler[3])); }
};

TEST(GUIHandler, AMemberFunctionHandlerIsCalledOnItsObjectWithTheEvent) {
  auto component = std::make_unique<Component>(0, 0, 10, 10, 0);
  Listening a("a");
  Listening b("b");
  using Method = void (Listening::*)(const GUIEvent&);
  struct Attach {
    Listening* who;
    Method method;  // null: Pressed(), which takes no event
  };
  const Attach attachments[] = {{&a, &Listening::Clicked}, {&b, &Listening::Clicked}, {&a, nullptr},
                                {&a, &Listening::Released}, {&a, &Listening::Clicked},
                                {&b, &Listening::Clicked}, {&a, nullptr}};
  for (const Attach& attach : attachments) {
    if (attach.method != nullptr)
      component->AddHandler(kCode, attach.who, attach.method);
    else
      component->AddHandler(kCode, attach.who, &Listening::Pressed);
  }
  component->AddHandler(kCode, &b, &Listening::Handled);
  component->Notify(kCode, 7);
  // Each different pair once, in the order first attached.
  EXPECT_EQ(a.heard, (std::vector<std::string>{"a clicked 7", "a pressed", "a released"}));
  EXPECT_EQ(b.heard, (std::vector<std::string>{"b clicked 7", "b handled"}));
  component->Notify(kCode + 1, 8);  // another code: nobody
  EXPECT_EQ(a.heard.size() + b.heard.size(), 5u);
}

TEST(GUIHandler, AHandlerOfABaseRunsOnThatBaseOfTheObject) {
  auto component = std::make_unique<Component>(0, 0, 10, 10, 0);
  Screenlike screen;
  component->AddHandler(kCode, &screen, &Listening::Clicked);
  component->AddHandler(kCode, &screen, &Screenlike::Own);
  component->Notify(kCode, 3);
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"screen clicked 3", "own 4"}));
}

TEST(GUIHandler, AHandlerWithoutObjectOrFunctionIsNotAttached) {
  auto component = std::make_unique<Component>(0, 0, 10, 10, 0);
  Listening a("a");
  component->AddHandler(kCode, static_cast<Listening*>(nullptr), &Listening::Clicked);
  component->AddHandler(kCode, &a, static_cast<void (Listening::*)(const GUIEvent&)>(nullptr));
  component->AddHandler(kCode, nullptr, static_cast<GUIEventCallback>(nullptr));
  EXPECT_FALSE(GUIHandler(&a, static_cast<void (Listening::*)()>(nullptr)).IsCallable());
  component->Notify(kCode, 1);  // nothing to call, nothing to crash on
  EXPECT_TRUE(a.heard.empty());
}

TEST(GUIHandler, HandlersAreTheSameByObjectAndFunction) {
  Listening a("a");
  Listening b("b");
  GUIEventCallback plain = [](void*, const GUIEvent&) {};
  GUIEventCallback other = [](void*, const GUIEvent&) {};
  int data = 0;
  EXPECT_EQ(GUIHandler(&a, &Listening::Clicked), GUIHandler(&a, &Listening::Clicked));
  EXPECT_FALSE(GUIHandler(&a, &Listening::Clicked) == GUIHandler(&b, &Listening::Clicked));
  EXPECT_FALSE(GUIHandler(&a, &Listening::Clicked) == GUIHandler(&a, &Listening::Released));
  EXPECT_FALSE(GUIHandler(&a, &Listening::Clicked) == GUIHandler(&a, &Listening::Handled));
  EXPECT_FALSE(GUIHandler(&a, &Listening::Pressed) == GUIHandler(&a, &Listening::Clicked));
  EXPECT_EQ(GUIHandler(&data, plain), GUIHandler(&data, plain));
  EXPECT_FALSE(GUIHandler(&data, plain) == GUIHandler(nullptr, plain));
  EXPECT_FALSE(GUIHandler(&data, plain) == GUIHandler(&data, other));
  // A member handler is never the plain one, even over the same object.
  EXPECT_FALSE(GUIHandler(&a, &Listening::Clicked) == GUIHandler(&a, plain));
}

TEST(GUIHandler, ACloneCallsTheHandlersOfItsOriginal) {
  auto component = std::make_unique<Component>(0, 0, 10, 10, 0);
  Listening a("a");
  component->AddHandler(kCode, &a, &Listening::Clicked);
  std::unique_ptr<Component> copy(static_cast<Component*>(component->Clone()));
  component.reset();  // the copy's handlers do not depend on the original
  copy->Notify(kCode, 5);
  EXPECT_EQ(a.heard, (std::vector<std::string>{"a clicked 5"}));
}

}  // namespace
