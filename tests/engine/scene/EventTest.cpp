/*
 * Exercises Event on its own and with scene objects as listener owners. Listeners are called in
 * subscription order, and the tests change the list while a raise is under way, nest raises, and
 * let an owner die between raises. An owned subscription ends with its owner, whereas one made
 * without an owner stays until it is removed or cleared.
 */
#include "engine/core/Event.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

TEST(Event, ListenersRunInSubscriptionOrderWithArguments) {
    Event<int> ev;
    std::vector<std::string> calls;
    ev.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Raise(1);
    // The call operator raises the event just as Raise does.
    ev(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2", "b2"));
}

TEST(Event, ChangesDuringARaiseAreSafe) {
    Event<> ev;
    std::vector<std::string> calls;
    EventToken second = 0;
    EventToken self = 0;
    // The lambda reads both tokens by reference at raise time, when they have been assigned;
    // captured by value they would still be 0.
    self = ev.Subscribe([&] {
        calls.push_back("first");
        ev.Unsubscribe(self);    // itself
        ev.Unsubscribe(second);  // a later listener of this very raise
        ev.Subscribe([&] { calls.push_back("added"); });
    });
    second = ev.Subscribe([&] { calls.push_back("second"); });
    ev.Subscribe([&] { calls.push_back("third"); });
    ev.Raise();
    // "second" was removed before its turn, and "added" joined too late for this raise.
    EXPECT_THAT(calls, ElementsAre("first", "third"));
    calls.clear();
    ev.Raise();
    // "first" removed itself, so no further listener is added and "added" appears once.
    EXPECT_THAT(calls, ElementsAre("third", "added"));
}

TEST(Event, NestedRaiseAndClearInsideAListener) {
    Event<int> ev;
    std::vector<int> calls;
    ev.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) ev.Raise(1);
        if (depth == 1) ev.Clear();
    });
    ev.Subscribe([&](int depth) { calls.push_back(10 + depth); });
    ev.Raise(0);
    // Raise(0) logs 0 and raises 1, which logs 1 and clears the list. The second listener is then
    // skipped in both raises, so neither 11 nor 10 appears.
    EXPECT_THAT(calls, ElementsAre(0, 1));
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(Event, ListenerOfADeadOwnerIsNeverCalled) {
    Application app;
    Scene& scene = app.GetScene();
    Node* owner = scene.CreateNode("owner");
    auto* recorder = owner->AddComponent<Recorder>();
    Event<> ev;
    int ownedCalls = 0;
    int freeCalls = 0;
    ev.Subscribe(recorder, [&] { ++ownedCalls; });
    ev.Subscribe([&] { ++freeCalls; });
    ev.Raise();
    scene.Destroy(owner);
    app.Frame(0.01f);
    ev.Raise();
    // The owned listener ran in the first raise only; the free one ran in both.
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(freeCalls, 2);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

TEST(Event, UnsubscribeByOwnerRemovesOnlyThatOwnersListeners) {
    Application app;
    Node* n = app.GetScene().CreateNode("n");
    auto* a = n->AddComponent<Recorder>();
    auto* b = n->AddComponent<Recorder>();
    Event<> ev;
    std::vector<char> calls;
    ev.Subscribe(a, [&] { calls.push_back('a'); });
    ev.Subscribe(b, [&] { calls.push_back('b'); });
    // Owner a has listeners on both sides of b's, so removal cannot stop at the first match.
    ev.Subscribe(a, [&] { calls.push_back('A'); });
    ev.UnsubscribeOwner(a);
    ev.Raise();
    EXPECT_THAT(calls, ElementsAre('b'));
}

TEST(Event, ACopyStartsWithoutListeners) {
    Event<> ev;
    int calls = 0;
    ev.Subscribe([&] { ++calls; });
    Event<> copy = ev;
    copy.Raise();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace ash::test
