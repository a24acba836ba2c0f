// Trigger and collision handlers: sequences, data, order, and objects that go away inside a handler.
#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a ball that moves without gravity and a filter for the journal, where the ContactLog
// components of a test write their events in the order they are told, as "label.event:other".
class ContactTest : public PhysicsTest {
protected:
    Node* FloatingBall(const std::string& name, glm::vec3 position, glm::vec3 velocity = glm::vec3(0.f)) {
        Node* node = Ball(name, position);
        auto* body = node->GetComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return node;
    }
    // The events one side received, without the side's label: "enter:ball", "stay:ball", ...
    std::vector<std::string> Side(const std::vector<std::string>& events, const std::string& label) {
        std::vector<std::string> out;
        // rfind from position 0 matches only at the start. The dot belongs to the prefix, so a
        // label does not also match a longer one that begins with it: "zone" turns
        // "zone.enter:ball" into "enter:ball".
        for (const std::string& e : events)
            if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
        return out;
    }
};

TEST_F(ContactTest, ABallPassingThroughAVolumeEntersStaysAndExitsOnBothSides) {
    Log(Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}), "zone");
    Log(FloatingBall("ball", {-3.f, 0.f, 0.f}, {5.f, 0.f, 0.f}), "ball");
    // The zone reaches 1 m from its centre and the ball's radius adds 0.5. The 3 m of overlap at
    // 0.1 m per step last about 30 steps; the first reports the enter, which leaves about 29
    // stays, and the limits below allow two either way.
    Steps(60);  // 6 m: overlapping while |x| < 1.5, about 0.6 s
    const std::vector<std::string> events = TakeJournal();
    for (const char* side : {"zone", "ball"}) {
        SCOPED_TRACE(side);
        const std::string other = std::string(side) == "zone" ? "ball" : "zone";
        std::vector<std::string> got = Side(events, side);
        // An ASSERT, because front() and back() below need a list that is not empty.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got.front(), "enter:" + other);
        EXPECT_EQ(got.back(), "exit:" + other);
        const auto stays = std::count(got.begin(), got.end(), "stay:" + other);
        EXPECT_EQ(size_t(stays), got.size() - 2);  // nothing but stays in between
        EXPECT_GE(stays, 27);
        EXPECT_LE(stays, 31);
    }
    // The lower id (the older collider) is always told first.
    EXPECT_EQ(events[0], "zone.enter:ball");
    EXPECT_EQ(events[1], "ball.enter:zone");
    // After the exit, the pair must stay silent.
    Steps(10);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(ContactTest, DisablingOrDestroyingInsideAHandlerEndsTheContactExactlyOnce) {
    struct Case {
        const char* name;
        const char* actor;  // whose enter handler acts
        // Gets both nodes whichever side acts, so one table covers a side that removes itself and
        // one that removes the other.
        std::function<void(Scene&, Node& zone, Node& ball)> act;
        std::vector<std::string> expected;
    };
    // Here the ball still hears its enter although the contact is already doomed: its ContactLog
    // is a separate component and stays enabled when only the collider or the body goes, or when
    // the zone does.
    const std::vector<std::string> bothEnter = {"zone.enter:ball", "ball.enter:zone", "zone.exit:ball",
                                                "ball.exit:zone"};
    // When the ball dies in the zone's handler, its own (now disabled) handlers get no enter, only the exit.
    const std::vector<std::string> ballGone = {"zone.enter:ball", "zone.exit:ball", "ball.exit:zone"};
    const Case cases[] = {
        {"ball collider disabled", "zone",
         [](Scene&, Node&, Node& ball) { ball.GetComponent<SphereCollider>()->SetEnabled(false); }, bothEnter},
        {"ball deactivated", "zone", [](Scene&, Node&, Node& ball) { ball.SetActive(false); }, ballGone},
        {"ball destroyed", "zone", [](Scene& s, Node&, Node& ball) { s.Destroy(&ball); }, ballGone},
        {"zone destroyed by the ball", "ball", [](Scene& s, Node& zone, Node&) { s.Destroy(&zone); }, bothEnter},
        {"zone disables itself", "zone",
         [](Scene&, Node& zone, Node&) { zone.GetComponent<BoxCollider>()->SetEnabled(false); }, bothEnter},
        {"ball body destroyed", "zone",
         [](Scene& s, Node&, Node& ball) { s.Destroy(ball.GetComponent<RigidBody>()); }, bothEnter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* zone = Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
        Node* ball = FloatingBall("ball", {0.f, 0.f, 0.f});
        const Ref<Node> zoneRef(zone), ballRef(ball);  // one of them is gone by the end
        ContactLog* zoneLog = Log(zone, "zone");
        ContactLog* ballLog = Log(ball, "ball");
        ContactLog* actor = std::string(c.actor) == "zone" ? zoneLog : ballLog;
        // The flag lives in the lambda itself, which is why it is mutable: the action runs on the
        // first enter only, even if more events arrive.
        actor->onEvent = [&, done = false](const std::string& event, Collider&) mutable {
            if (event != "enter" || done) return;
            done = true;
            c.act(scene, *zone, *ball);
        };
        // A body destroyed alone leaves its collider static at the end of the frame; static against a static
        // trigger reports nothing, so that contact ends at the next step.
        Steps(2);
        EXPECT_EQ(TakeJournal(), c.expected);
        // A few more steps would show a second exit, or a contact that starts again.
        Steps(5);
        EXPECT_THAT(TakeJournal(), IsEmpty());
        // The case may have destroyed one of the nodes, so the raw pointers can no longer be used
        // here; the Refs are asked instead.
        scene.Destroy(zoneRef.Get());
        scene.Destroy(ballRef.Get());
        Steps(1);
        // Drops whatever the cleanup logged, so the next case starts with an empty journal.
        TakeJournal();
    }
}

TEST_F(ContactTest, ADestroyedObjectLeavesBeforeItsDestructionHandlerWhetherOrNotAStepFollows) {
    struct Case {
        const char* name;
        float frame;  // the frame in which it is destroyed: with one fixed step, or with none
    };
    // The second frame is shorter than the 0.02 s step, so it shows that the exits do not depend
    // on the simulation running.
    const Case cases[] = {{"frame with a step", 0.02f}, {"frame without a step", 0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* zone = Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
        Log(zone, "zone");
        Node* ball = FloatingBall("ball", {0.f, 0.f, 0.f});
        // With logDestroy set, the component's own destruction also appears in the journal, which
        // makes its place after the exits visible.
        Log(ball, "ball")->logDestroy = true;
        // The contact has to exist before the ball is destroyed; its enter events are then thrown
        // away.
        Steps(1);
        TakeJournal();
        scene.Destroy(ball);
        EXPECT_THAT(TakeJournal(), IsEmpty());  // nothing happens inside Destroy itself
        app.Frame(c.frame);
        // Both sides hear the exit first and the destruction comes last, so the ball's handler is
        // still there for its exit.
        EXPECT_THAT(TakeJournal(), ElementsAre("zone.exit:ball", "ball.exit:zone", "ball.destroy"));
        Steps(2);
        EXPECT_THAT(TakeJournal(), IsEmpty());
        scene.Destroy(zone);
        Steps(1);
    }
}

TEST_F(ContactTest, TearingTheSceneDownEndsContactsWithoutExitHandlers) {
    Log(Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}), "zone")->logDestroy = true;
    Log(FloatingBall("ball", {0.f, 0.f, 0.f}), "ball")->logDestroy = true;
    Steps(1);
    // From here the contact is live, so missing exit events below cannot be explained by a contact
    // that never began.
    TakeJournal();
    app.Quit();
    // Only the destructions are logged, and the node created last goes first.
    EXPECT_THAT(TakeJournal(), ElementsAre("ball.destroy", "zone.destroy"));
}

TEST_F(ContactTest, ReplacingTheSceneEndsContactsWithoutExitHandlers) {
    // The ball is created before the zone this time, so the expected order of destruction is
    // swapped as well.
    Log(FloatingBall("ball", {0.f, 0.f, 0.f}), "ball")->logDestroy = true;
    Log(Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}), "zone")->logDestroy = true;
    Steps(1);
    TakeJournal();
    // Neither scene nor world may be used after this call, so the rest of the test only reads the
    // journal.
    app.ResetScene();  // the fixture's scene and world are gone from here on
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.destroy", "ball.destroy"));
}

TEST_F(ContactTest, DisablingBetweenStepsDeliversTheExitAtOnceAndReenablingEntersAgain) {
    Log(Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}), "zone");
    Node* ball = FloatingBall("ball", {0.f, 0.f, 0.f});
    Log(ball, "ball");
    Steps(2);
    // The first step reports the enters and the second the stays; a new contact does not report
    // both in one step.
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.enter:ball", "ball.enter:zone", "zone.stay:ball", "ball.stay:zone"));
    auto* shape = ball->GetComponent<SphereCollider>();
    shape->SetEnabled(false);
    // The exits are there although no step has run since the collider was disabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.exit:ball", "ball.exit:zone"));
    // Disabling it again must not send a second exit.
    shape->SetEnabled(false);
    Steps(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    shape->SetEnabled(true);
    Steps(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.enter:ball", "ball.enter:zone"));
}

TEST_F(ContactTest, ADisabledHandlerComponentGetsNoEnterOrStayButStillItsExit) {
    Log(Trigger("zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}), "zone");
    Node* ball = FloatingBall("ball", {0.f, 0.f, 0.f});
    ContactLog* log = Log(ball, "ball");
    // Only the handler is disabled, not the collider, so the contact itself goes on and the zone
    // hears of it as usual.
    log->SetEnabled(false);
    Steps(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.enter:ball", "zone.stay:ball"));
    ball->SetPosition({10.f, 0.f, 0.f});
    Steps(1);
    // The ball is told of the end of a contact whose beginning it never heard, so an exit handler
    // cannot rely on having seen the enter.
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.exit:ball", "ball.exit:zone"));
}

TEST_F(ContactTest, CollisionEnterAndExitCarryTheOtherSideAndTheImpact) {
    Node* floor = Floor();
    ContactLog* floorLog = Log(floor, "floor");
    Node* ball = Ball("ball", {0.f, 2.f, 0.f});
    ContactLog* ballLog = Log(ball, "ball");
    Steps(100);
    // Solid contacts are logged as "hit" and "part", trigger contacts as "enter" and "exit".
    EXPECT_THAT(TakeJournal(), ElementsAre("floor.hit:ball", "ball.hit:floor"));  // once, though it rests there

    // Makes sure there is an element before the reference below is taken.
    ASSERT_EQ(ballLog->enters.size(), 1u);
    // Each side gets its own view: collider and body are the other one's, thisCollider is its own.
    // The floor has no body, hence the null below.
    const Collision& seenByBall = ballLog->enters[0];
    EXPECT_EQ(seenByBall.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByBall.body, nullptr);
    EXPECT_EQ(seenByBall.thisCollider, ball->GetComponent<SphereCollider>());
    // The normal points towards the side that is told: up for the ball, down for the floor.
    EXPECT_NEAR(seenByBall.normal.y, 1.f, 1e-3f);
    // It fell 1.5 m: about sqrt(2 g h) = 5.4 m/s, the floor coming up at it.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.4f, 0.3f);
    ASSERT_FALSE(ballLog->points[0].empty());
    // The point lies on the floor's top face, at y = 0.
    EXPECT_NEAR(ballLog->points[0][0].point.y, 0.f, 0.05f);
    EXPECT_NEAR(ballLog->points[0][0].normal.y, 1.f, 1e-3f);

    ASSERT_EQ(floorLog->enters.size(), 1u);
    const Collision& seenByFloor = floorLog->enters[0];
    EXPECT_EQ(seenByFloor.body, ball->GetComponent<RigidBody>());
    EXPECT_NEAR(seenByFloor.normal.y, -1.f, 1e-3f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -5.4f, 0.3f);
    EXPECT_NEAR(floorLog->points[0][0].normal.y, -1.f, 1e-3f);

    // Moves the ball far above the floor, so the resting contact ends at the next step.
    ball->SetPosition({0.f, 10.f, 0.f});
    Steps(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("floor.part:ball", "ball.part:floor"));
}

TEST_F(ContactTest, ContactsOfAChildColliderAlsoReachItsBodyNode) {
    Node* gate = Trigger("gate", {3.f, 10.f, 0.f}, {1.f, 1.f, 1.f});
    Log(gate, "gate");
    Node* cart = scene.CreateNode("cart");
    cart->SetPosition({0.f, 10.f, 0.f});
    cart->AddComponent<BoxCollider>();
    cart->AddComponent<RigidBody>()->SetUseGravity(false);
    Log(cart, "cart");
    Node* bumper = scene.CreateNode("bumper", cart);
    // The bumper reaches from 2.2 to 2.8 along x and the gate begins at 2.5, so they overlap. The
    // cart's own box is far too short to touch the gate.
    bumper->SetLocalPosition({2.5f, 0.f, 0.f});
    bumper->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Log(bumper, "bumper");
    Steps(1);
    // The gate is told once and with the name of the child, while the event goes to the child's
    // node first and then to the node with the body.
    EXPECT_THAT(TakeJournal(), ElementsAre("gate.enter:bumper", "bumper.enter:gate", "cart.enter:gate"));
}

TEST_F(ContactTest, ALayerChangeTakesEffectAtTheNextStep) {
    constexpr int kGhost = 6;
    // Turns off contact between layer 0, where the floor and the zone stay, and the layer both
    // balls move to later.
    world.SetLayerCollision(0, kGhost, false);
    Floor();
    Log(Trigger("zone", {0.f, 3.f, 0.f}, {2.f, 2.f, 2.f}), "zone");
    // This ball rests on the floor with its top at y = 1, below the zone that begins at 2, so the
    // zone reports only the visitor.
    Node* ball = Ball("ball", {0.f, 0.5f, 0.f});
    Node* visitor = FloatingBall("visitor", {0.f, 3.f, 0.f});
    Steps(30);
    TakeJournal();
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);

    visitor->SetLayer(kGhost);
    ball->SetLayer(kGhost);
    EXPECT_THAT(TakeJournal(), IsEmpty());  // nothing until the step
    Steps(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.exit:visitor"));
    Steps(30);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // 31 steps without the floor are about 0.6 s, a fall of nearly 1.9 m from 0.5.
    EXPECT_LT(ball->Position().y, -1.f);  // fell through the floor it no longer collides with

    // Back on layer 0, the visitor enters again without having moved.
    visitor->SetLayer(0);
    Steps(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.enter:visitor"));
}

TEST_F(ContactTest, OnlyPairsWithSomethingToReportMakeEvents) {
    enum class Kind { StaticSolid, StaticTrigger, Kinematic, Dynamic, KinematicTrigger };
    struct Case {
        Kind a, b;
        const char* expected;  // first event of "a", or "" for none
    };
    // A trigger reports when either side has a body, even a kinematic one. Two solid colliders
    // report only when at least one body is dynamic, so a kinematic body against a static box or
    // another kinematic one stays silent.
    const Case cases[] = {
        {Kind::StaticTrigger, Kind::StaticSolid, ""},       {Kind::StaticTrigger, Kind::StaticTrigger, ""},
        {Kind::StaticTrigger, Kind::Kinematic, "enter"},    {Kind::StaticTrigger, Kind::Dynamic, "enter"},
        {Kind::Kinematic, Kind::StaticSolid, ""},           {Kind::Kinematic, Kind::Kinematic, ""},
        {Kind::Kinematic, Kind::Dynamic, "hit"},            {Kind::StaticSolid, Kind::Dynamic, "hit"},
        {Kind::KinematicTrigger, Kind::StaticSolid, "enter"},
    };
    // Builds one side of a pair: a box that is a trigger or solid, with a body unless the kind is
    // static. Gravity is off, so that only the overlap brings the two together.
    const auto make = [&](Kind kind, const std::string& name, glm::vec3 at) {
        Node* node = scene.CreateNode(name);
        node->SetPosition(at);
        auto* box = node->AddComponent<BoxCollider>();
        box->SetTrigger(kind == Kind::StaticTrigger || kind == Kind::KinematicTrigger);
        if (kind == Kind::Kinematic || kind == Kind::Dynamic || kind == Kind::KinematicTrigger) {
            auto* body = node->AddComponent<RigidBody>();
            body->SetKinematic(kind != Kind::Dynamic);
            body->SetUseGravity(false);
        }
        Log(node, name);
        return node;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.a) << " with " << int(c.b));
        Node* a = make(c.a, "a", {0.f, 0.f, 0.f});
        // The boxes are 1 m high and 0.9 m apart, so they overlap by 0.1 m from the first step.
        Node* b = make(c.b, "b", {0.f, 0.9f, 0.f});
        Steps(1);
        const std::vector<std::string> events = Side(TakeJournal(), "a");
        // Looks at the first character: an empty string means that no event is expected.
        if (*c.expected) {
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events[0], std::string(c.expected) + ":b");
        } else {
            EXPECT_THAT(events, IsEmpty());
        }
        scene.Destroy(a);
        scene.Destroy(b);
        // Lets the destruction finish, so the old pair is gone before the next one is built at the
        // same place.
        Steps(1);
        TakeJournal();
    }
}

TEST_F(ContactTest, EventsOfOneStepComeInTheOrderTheCollidersWereCreated) {
    // Only the zone keeps a log, so the journal holds a single event for each ball.
    Log(Trigger("zone", {0.f, 0.f, 0.f}, {10.f, 2.f, 2.f}), "zone");
    FloatingBall("c", {-3.f, 0.f, 0.f});
    FloatingBall("a", {3.f, 0.f, 0.f});
    FloatingBall("b", {0.f, 0.f, 0.f});
    Steps(1);
    // The balls were created as c, a, b at x = -3, 3 and 0. That order follows neither their names
    // nor their positions, so only the order of creation can explain the result.
    EXPECT_THAT(TakeJournal(), ElementsAre("zone.enter:c", "zone.enter:a", "zone.enter:b"));
}

}  // namespace
}  // namespace ash::test
