// Pins down the engine's one event type: listeners run in subscription order;
// one added while the event is raised waits for the next raise; one removed
// while it is raised is not called later in that raise; a listener may remove
// itself or destroy the event's owner mid-call; a scoped subscription lets go
// when it goes and is harmless once the event is gone; a listener that
// changes its argument hands the change to the next; copies keep listeners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

using platform::Event;
using platform::Subscription;

namespace event_test {

TEST(Event, ListenersRunInSubscriptionOrderAndCanBeRemovedById) {
    Event<int> e;
    std::vector<std::string> seen;
    const int a = e.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
    e.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    e.Raise(1);
    e.Unsubscribe(a);
    e.Unsubscribe(0);    // never an id
    e.Unsubscribe(999);  // unknown
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(e.subscriberCount(), 1);
    e.Clear();
    EXPECT_FALSE(e);
    e.Raise(3);  // no listener: nothing happens
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Event, ChangesDuringARaiseFollowTheRules) {
    Event<> e;
    std::vector<std::string> seen;
    int second = 0, third = 0;
    e.Subscribe([&] {
        seen.push_back("first");
        e.Unsubscribe(third);  // later in this raise: must not run
        e.Subscribe([&] { seen.push_back("added"); });
    });
    second = e.Subscribe([&] {
        seen.push_back("second");
        e.Unsubscribe(second);  // itself: finishes this call
        seen.push_back("second still running");
    });
    third = e.Subscribe([&] { seen.push_back("third"); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second still running"}));
    seen.clear();
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, AListenerMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> happened;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->happened.Subscribe([&] { owner.reset(); });
    owner->happened.Subscribe([&] { ++after; });  // subscribed before the raise: still called
    owner->happened.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

TEST(Event, ASubscriptionLetsGoWhenItGoesAndOutlivesItsEvent) {
    auto e = std::make_unique<Event<int>>();
    int calls = 0;
    {
        Subscription s = e->Listen([&](int) { ++calls; });
        EXPECT_TRUE(s.active());
        e->Raise(0);
        Subscription moved = std::move(s);
        EXPECT_FALSE(s.active());
        e->Raise(0);
    }
    e->Raise(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e->subscriberCount(), 0);

    Subscription late = e->Listen([&](int) { ++calls; });
    e.reset();
    EXPECT_FALSE(late.active());
    late.Reset();  // the event is gone: nothing to do, nothing to crash
}

TEST(Event, AListenerThatChangesItsArgumentHandsTheChangeOn) {
    Event<int&> modify;
    modify.Subscribe([](int& m) { m *= 2; });
    modify.Subscribe([](int& m) { m += 1; });
    int multiplier = 5;
    modify.Raise(multiplier);
    EXPECT_EQ(multiplier, 11);
}

TEST(Event, ACopyKeepsItsOwnListeners) {
    Event<> original;
    int calls = 0;
    const int id = original.Subscribe([&] { ++calls; });
    Event<> copy = original;
    original.Unsubscribe(id);
    copy.Raise();
    original.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy.subscriberCount(), 1);
}

}  // namespace event_test
