/*
 * Checks how a StateMachine chooses, switches and ticks its states by reading the journal that the
 * recording states write. Each test adds transitions, sets a start state and ticks, then compares
 * the journal or the current state with what it expects. Conditions that need test variables
 * capture them by reference, so a test can change an answer between ticks or count how many
 * conditions ran.
 */
#include "game/ai/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune {
namespace {

/// Writes every call into a shared journal.
class Recorder : public IState {
public:
    Recorder(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
    void Enter() override { _journal.push_back(_name + ".Enter"); }
    void Exit() override { _journal.push_back(_name + ".Exit"); }
    void Tick() override { _journal.push_back(_name + ".Tick"); }

private:
    std::string _name;
    // Held by reference so that several states interleave their calls in one list; the vector must
    // outlive them.
    std::vector<std::string>& _journal;
};

// The three subclasses add nothing but a type of their own: transitions are shared by class, so
// states of one common class would share theirs too.
class Idle final : public Recorder {
    using Recorder::Recorder;
};
class Walk final : public Recorder {
    using Recorder::Recorder;
};
class Hit final : public Recorder {
    using Recorder::Recorder;
};

struct Machine {
    // Declared first, so it is built before the states that refer to it and destroyed after them.
    // The states of a copied Machine would still write into the first one's journal.
    std::vector<std::string> journal;
    Idle idle{"idle", journal};
    Walk walk{"walk", journal};
    Hit hit{"hit", journal};
    StateMachine fsm;
};

TEST(StateMachineTest, SwitchesAndTicksTheNewStateInTheSameCall) {
    Machine m;
    bool go = false;
    m.fsm.AddTransition(m.idle, m.walk, [&] { return go; });
    m.fsm.SetState(m.idle);
    m.fsm.Tick();
    go = true;
    m.fsm.Tick();
    EXPECT_EQ(m.journal, (std::vector<std::string>{"idle.Enter", "idle.Tick", "idle.Exit", "walk.Enter", "walk.Tick"}));
    EXPECT_EQ(m.fsm.currentState(), &m.walk);
}

std::string NameOf(const Machine& m, const IState* state) {
    if (state == &m.idle) return "idle";
    if (state == &m.walk) return "walk";
    if (state == &m.hit) return "hit";
    return "none";
}

TEST(StateMachineTest, TransitionOrderAndAnyTransitions) {
    struct Case {
        const char* name;
        bool anyToWalk, anyToIdle, idleToHit, idleToWalk;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing holds: stay", false, false, false, false, "idle"},
        {"own transitions in insertion order", false, false, true, true, "hit"},
        {"any-transitions come before the state's own", true, false, true, false, "walk"},
        {"first any-transition added wins", true, true, false, false, "walk"},
        {"any-transition to the running state holds it", false, true, true, true, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        int evaluated = 0;
        m.fsm.AddAnyTransition(m.walk, [&] { ++evaluated; return c.anyToWalk; });
        m.fsm.AddAnyTransition(m.idle, [&] { ++evaluated; return c.anyToIdle; });
        m.fsm.AddTransition(m.idle, m.hit, [&] { ++evaluated; return c.idleToHit; });
        m.fsm.AddTransition(m.idle, m.walk, [&] { ++evaluated; return c.idleToWalk; });
        m.fsm.SetState(m.idle);
        // Drops the idle.Enter written by SetState, leaving just what the tick does.
        m.journal.clear();
        m.fsm.Tick();
        EXPECT_EQ(NameOf(m, m.fsm.currentState()), c.expected);
        // Held in idle: neither exited nor entered again.
        if (std::string(c.expected) == "idle") {
            EXPECT_EQ(m.journal, std::vector<std::string>{"idle.Tick"});
        }
        // Lazy: nothing after the first condition that holds is evaluated.
        const int firstTrue = c.anyToWalk ? 1 : c.anyToIdle ? 2 : c.idleToHit ? 3 : 4;
        // With both idle transitions true, the two any-conditions fail and the third holds, so 3
        // run; when none holds, all 4 do.
        EXPECT_EQ(evaluated, firstTrue);
    }
}

TEST(StateMachineTest, StatesOfOneClassShareTheirTransitions) {
    std::vector<std::string> journal;
    Idle first{"first", journal};
    Idle second{"second", journal};
    Walk walk{"walk", journal};
    StateMachine fsm;
    // Added for first alone, yet it fires while the machine is in second.
    fsm.AddTransition(first, walk, [] { return true; });
    fsm.SetState(second);
    fsm.Tick();
    EXPECT_EQ(fsm.currentState(), &walk);
}

TEST(StateMachineTest, AStateWithoutTransitionsAndRepeatedSetState) {
    Machine m;
    EXPECT_EQ(m.fsm.currentState(), nullptr);
    EXPECT_EQ(m.fsm.GetTransition(), nullptr);
    m.fsm.Tick();  // no state yet: nothing to tick
    EXPECT_TRUE(m.journal.empty());
    // Its condition always holds, but it belongs to idle, so it must not pull the machine out of
    // hit.
    m.fsm.AddTransition(m.idle, m.walk, [] { return true; });
    m.fsm.SetState(m.hit);
    // Setting the running state again must run neither Exit nor Enter, hence the single hit.Enter
    // below.
    m.fsm.SetState(m.hit);
    m.fsm.Tick();
    EXPECT_EQ(m.journal, (std::vector<std::string>{"hit.Enter", "hit.Tick"}));
}

}  // namespace
}  // namespace Kestrune
