/*
 * Registers recording services in the process-wide environment and checks the order of its
 * callbacks. A newly set service is attached, and services already present are told of it. Removal
 * detaches the service and then tells the rest. A second service under a taken name is logged and
 * never attached, and removing an unknown name triggers no callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "support/LogCapture.h"

namespace {

struct RecordingService : Service {
  std::vector<std::string>* calls;
  std::string tag;
  RecordingService(std::vector<std::string>* c, std::string t) : calls(c), tag(std::move(t)) {}
  void OnServiceAdded(const std::string& name, Service*) override { calls->push_back(tag + ".added " + name); }
  void OnServiceRemoved(const std::string& name, Service*) override { calls->push_back(tag + ".removed " + name); }
  void OnAttach() override { calls->push_back(tag + ".attach"); }
  void OnDetach() override { calls->push_back(tag + ".detach"); }
};

}  // namespace

TEST(Service, RegistryNotifiesInOrderAndKeepsTheFirstOfADuplicate) {
  LogCapture log;
  std::vector<std::string> calls;
  RecordingService a(&calls, "A"), b(&calls, "B"), dup(&calls, "D");
  auto& env = IEnvironment::Instance();
  env.SetService("Test.A", &a);
  env.SetService("Test.B", &b);
  env.SetService("Test.A", &dup);
  EXPECT_TRUE(log.Contains("IEnvironment::SetService Service Test.A already registered!"));
  EXPECT_EQ(env.GetService("Test.A"), &a);
  EXPECT_EQ(b.environment, &env);
  EXPECT_EQ(dup.environment, nullptr);
  env.RemoveService("Test.Never");
  env.RemoveService("Test.A");
  env.RemoveService("Test.B");
  EXPECT_EQ(a.environment, nullptr);
  EXPECT_EQ(env.GetService("Test.A"), nullptr);
  // There is no "B.added Test.A": A was set before B existed, and B hears only of later arrivals.
  const std::vector<std::string> expected = {"A.attach", "B.attach", "A.added Test.B",
                                             "A.detach", "B.removed Test.A", "B.detach"};
  EXPECT_EQ(calls, expected);
}
