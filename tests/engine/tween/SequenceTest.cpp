/*
 * Checks how a sequence places tweens, callbacks, intervals and other sequences on one timeline
 * and plays them as a unit. The tests build the timeline first, then advance the manual clock in
 * 1/8 s frames and compare positions exactly, which works because the times and linear values used
 * are exact in binary. Callbacks write to the journal, so their order can be compared as a list.
 * Once a tween is appended, the sequence steps and releases it, and calls aimed at single tweens
 * no longer reach it.
 */
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

class SequenceTest : public TweenTest {
protected:
    // Tweens that set no ease take the system's default, which is not linear, so tests that expect
    // exact halfway values go through this.
    Tween Linear(Tween t) { return t.SetEase(Ease::Linear); }
    Node* other = scene.CreateNode("other");
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTheirElements) {
    Sequence seq = tweens.CreateSequence();
    // Join starts with the element appended before it and, being shorter, does not move the end:
    // the interval still begins at 0.5. Insert takes an absolute time, which leaves 1.25 to 1.5
    // idle.
    seq.Append(Linear(tweens.Move(*node, {4.f, 0.f, 0.f}, 0.5f)))         // 0.0 .. 0.5
        .Join(Linear(tweens.Move(*other, {0.f, 4.f, 0.f}, 0.25f)))         // 0.0 .. 0.25
        .AppendInterval(0.25f)                                              // 0.5 .. 0.75 idle
        .Append(Linear(tweens.Move(*node, {4.f, 4.f, 0.f}, 0.5f)))         // 0.75 .. 1.25
        .Insert(1.5f, Linear(tweens.Scale(*other, 3.f, 0.5f)));             // 1.5 .. 2.0
    EXPECT_FLOAT_EQ(seq.Duration(), 2.f);

    struct Sample {
        float time;
        glm::vec3 nodePos;
        glm::vec3 otherPos;
        float otherScale;
    };
    const Sample samples[] = {
        {0.25f, {2.f, 0.f, 0.f}, {0.f, 4.f, 0.f}, 1.f},
        {0.75f, {4.f, 0.f, 0.f}, {0.f, 4.f, 0.f}, 1.f},  // through the interval
        {1.f, {4.f, 2.f, 0.f}, {0.f, 4.f, 0.f}, 1.f},
        {1.75f, {4.f, 4.f, 0.f}, {0.f, 4.f, 0.f}, 2.f},
        {2.f, {4.f, 4.f, 0.f}, {0.f, 4.f, 0.f}, 3.f},
    };
    float now = 0.f;
    for (const auto& s : samples) {
        // Seconds takes a span, not a point in time, so the step is the difference from the last
        // sample. At 1.75 the scale is halfway from 1 to 3, hence 2.
        Seconds(s.time - now);
        now = s.time;
        EXPECT_EQ(node->Position(), s.nodePos) << "t " << s.time;
        EXPECT_EQ(other->Position(), s.otherPos) << "t " << s.time;
        EXPECT_FLOAT_EQ(other->LocalScale().x, s.otherScale) << "t " << s.time;
    }
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, LaterTweensStartFromWhereEarlierOnesLeftTheTarget) {
    // The second move reads its start when it begins, not when the sequence was built.
    Sequence seq = tweens.CreateSequence();
    // Relative to the x of 2 that the first move leaves, the second ends at 4. A start read while
    // building would have been 0 and ended at 2.
    seq.Append(Linear(tweens.Move(*node, {2.f, 0.f, 0.f}, 0.25f)))
        .Append(Linear(tweens.Move(*node, {2.f, 0.f, 0.f}, 0.25f).SetRelative()));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), 4.f);
}

TEST_F(SequenceTest, CallbacksAndCompletionsFireInTimelineOrder) {
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] { journal.push_back("begin"); })
        .Append(tweens.Move(*node, {1.f, 0.f, 0.f}, 0.25f).OnComplete([&] { journal.push_back("move1"); }))
        .AppendCallback([&] { journal.push_back("middle"); })
        .Append(tweens.Move(*node, {2.f, 0.f, 0.f}, 0.25f).OnComplete([&] { journal.push_back("move2"); }))
        .InsertCallback(0.125f, [&] { journal.push_back("inserted"); })
        .OnComplete([&] { journal.push_back("sequence"); });
    // This frame runs from 0 to 0.125, and a callback placed exactly on the frame's end already
    // fires. It was added last but goes by its time.
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("begin", "inserted"));
    // One long frame crosses the rest; everything still fires once, in timeline order.
    app.Frame(0.25f);
    // The frame before went from 0.125 to 0.375, over the joint at 0.25 where move1 finishes
    // before middle. This one goes to 0.625, past the end at 0.5, and brings the last two entries.
    app.Frame(0.25f);
    EXPECT_THAT(journal, ElementsAre("begin", "inserted", "move1", "middle", "move2", "sequence"));
}

TEST_F(SequenceTest, RestartLoopsRewindTheTargets) {
    int loops = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens.Move(*node, {4.f, 0.f, 0.f}, 0.5f)))
        .Append(Linear(tweens.Move(*node, {4.f, 4.f, 0.f}, 0.5f)))
        .SetLoops(2)
        .OnLoop([&] { ++loops; });
    Seconds(1.25f);  // a quarter into the second loop: back on the first leg
    // Half of the first leg gives x 2. The y of 4 reached in the first loop must be gone, so the
    // rewind covers both legs.
    EXPECT_EQ(node->Position(), glm::vec3(2.f, 0.f, 0.f));
    EXPECT_EQ(loops, 1);
    Seconds(1.f);
    EXPECT_EQ(node->Position(), glm::vec3(4.f, 4.f, 0.f));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence seq = tweens.CreateSequence();
    // The second loop mirrors the first: time t shows the state at 2 - t. At 1.25 that is 0.75,
    // the same pose as the first sample, and at 2 it is the start.
    seq.Append(Linear(tweens.Move(*node, {4.f, 0.f, 0.f}, 0.5f)))
        .Append(Linear(tweens.Move(*node, {4.f, 4.f, 0.f}, 0.5f)))
        .SetLoops(2, LoopType::Yoyo);
    struct Sample {
        float time;
        glm::vec3 pos;
    };
    const Sample samples[] = {
        {0.75f, {4.f, 2.f, 0.f}},
        {1.25f, {4.f, 2.f, 0.f}},  // coming back down the second leg
        {1.75f, {2.f, 0.f, 0.f}},  // and back along the first
        {2.f, {0.f, 0.f, 0.f}},
    };
    float now = 0.f;
    for (const auto& s : samples) {
        Seconds(s.time - now);
        now = s.time;
        EXPECT_EQ(node->Position(), s.pos) << "t " << s.time;
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, DelayAndEndlessLoopsOfTheSequenceItself) {
    int loops = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens.Move(*node, {4.f, 0.f, 0.f}, 0.5f))).SetDelay(0.25f).SetLoops(-1).OnLoop([&] {
        ++loops;
    });
    // Uses up the delay exactly, so the first loop is about to begin and nothing has moved yet.
    Seconds(0.25f);
    EXPECT_EQ(X(), 0.f);
    Seconds(1.375f);  // 1.375 s into the loops: the third loop, three quarters in
    // 1.375 is two loops of 0.5 plus 0.375, and 0.375 / 0.5 * 4 = 3. Two loop ends have passed, so
    // OnLoop has run twice.
    EXPECT_FLOAT_EQ(X(), 3.f);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(seq.IsActive());
    seq.Kill();
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Linear(tweens.Move(*other, {2.f, 0.f, 0.f}, 0.25f)))
        .Append(Linear(tweens.Move(*other, {2.f, 2.f, 0.f}, 0.25f)))
        .SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.Append(Linear(tweens.Move(*node, {1.f, 0.f, 0.f}, 0.5f))).Append(inner);
    // The inner loops count towards the length: 0.5 for the move plus 2 * 0.5 for the inner
    // sequence.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Seconds(0.5f);
    // The inner sequence was created first but must wait for its place in the parent.
    EXPECT_EQ(other->Position(), glm::vec3(0.f));
    Seconds(0.625f);  // 0.625 into the inner loops: second loop, first leg, half way
    EXPECT_EQ(other->Position(), glm::vec3(1.f, 0.f, 0.f));
    Seconds(0.375f);
    EXPECT_EQ(other->Position(), glm::vec3(2.f, 2.f, 0.f));
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryChildInOrder) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(*node, {1.f, 0.f, 0.f}, 0.5f).OnComplete([&] { journal.push_back("a"); }))
        .AppendCallback([&] { journal.push_back("cb"); })
        .Append(tweens.Scale(*other, 2.f, 0.5f).OnComplete([&] { journal.push_back("b"); }))
        .OnComplete([&] { journal.push_back("seq"); });
    // One frame is 0.125 s, so the first move is under way and the scale has not begun. Completing
    // must still start and finish the scale, and run the callback between them.
    Frames(1);
    seq.Kill(true);
    EXPECT_THAT(journal, ElementsAre("a", "cb", "b", "seq"));
    EXPECT_FLOAT_EQ(X(), 1.f);
    EXPECT_FLOAT_EQ(other->LocalScale().x, 2.f);
}

TEST_F(SequenceTest, ChildrenBelongToTheSequence) {
    // Starts life as a tween of its own and passes to the sequence with Append, which is why the
    // count below is 1 and not 2.
    Tween child = tweens.Move(*node, {4.f, 0.f, 0.f}, 0.5f);
    Sequence seq = tweens.CreateSequence();
    seq.Append(child);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the sequence only
    EXPECT_EQ(tweens.Kill(*node), 0);     // killing by target reaches top-level tweens
    child.Kill();                         // refused (logged): the sequence owns it
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), 4.f);
    EXPECT_FALSE(child.IsActive());  // released with its sequence
}

TEST_F(SequenceTest, AChildWhoseTargetDiesIsSkippedAndTheRestPlays) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Move(*other, {4.f, 0.f, 0.f}, 0.25f).OnComplete([&] { journal.push_back("dead"); }))
        .Append(tweens.Move(*node, {4.f, 0.f, 0.f}, 0.25f).OnComplete([&] { journal.push_back("alive"); }));
    // The node goes at the end of the next frame, when its 0.25 s move is only halfway, so the
    // move never completes and "dead" is not written.
    scene.Destroy(other);
    // Runs past the 0.5 s timeline, so the second move has had time to finish.
    Seconds(0.75f);
    EXPECT_THAT(journal, ElementsAre("alive"));
    EXPECT_FLOAT_EQ(X(), 4.f);
}

}  // namespace
}  // namespace ash::test
