/*
 * Checks how an event treats its list of handlers, above all when a handler changes that list
 * during a Raise.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;

TEST(Event, RaiseWithNoSubscriberDoesNothing) {
  Event<int> changed;
  EXPECT_FALSE(changed.HasSubscribers());
  changed.Raise(3);
  Event<> cleared;
  cleared.Subscribe([] {});
  cleared.Clear();
  EXPECT_FALSE(cleared.HasSubscribers());
  cleared.Raise();
}

TEST(Event, SubscribersRunInOrderAndOnesAddedWhileRaisingWaitForTheNext) {
  Event<int> e;
  std::vector<std::string> calls;
  e.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
  e.Subscribe([&](int v) {
    calls.push_back("second " + std::to_string(v));
    e.Subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2", "added 2"}));
  // Each Raise adds one handler to the first two, making four; the newest has not run yet.
  EXPECT_EQ(e.SubscriberCount(), 4u);
}

TEST(Event, HandlerThatClearsTheEventEndsTheRaise) {
  Event<> e;
  int after = 0;
  // Clears the list while this handler is still running from it, so Raise must survive that and
  // skip the rest.
  e.Subscribe([&] { e.Clear(); });
  e.Subscribe([&] { ++after; });
  e.Raise();
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(e.HasSubscribers());
}
