// The multicast callback list: subscribers that change the list while it is being called.
#include <gtest/gtest.h>

#include <string>

#include "core/event_manager.h"

namespace {

TEST(MulticastTest, ASubscriberMayRemoveItselfOrAnotherOrAddOneWhileCalled) {
  Multicast<int> event;
  std::string calls;
  int first = 0, second = 0;
  first = event.Add([&](int) {
    calls += "a";
    event.Remove(first);   // itself
    event.Remove(second);  // one not yet called this time
    event.Add([&](int) { calls += "c"; });
  });
  second = event.Add([&](int) { calls += "b"; });
  event.Invoke(1);
  EXPECT_EQ(calls, "a") << "removed before its turn, added after the call began";
  EXPECT_EQ(event.Count(), 1u);
  event.Invoke(2);
  EXPECT_EQ(calls, "ac");
  event.Clear();
  EXPECT_TRUE(event.Empty());
}

}  // namespace
