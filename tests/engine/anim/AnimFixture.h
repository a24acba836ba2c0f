/*
 * MakeAnimator builds the controller from JSON and attaches it to the root, Frames steps the
 * application, and the test then reads node poses or the recorder's calls to see what ran and in
 * what order. The recorder pointer stays null until MakeAnimator has run, so Count needs that call
 * first.
 */
#pragma once
// A small monster rig (root / Body / Body/ArmL) with an Animator and a behaviour that records the key-frame
// events it receives, on the manual clock.
#include "engine/anim/Animator.h"
#include "engine/scene/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ash::test {

class EventRecorder : public Behaviour {
    ASH_COMPONENT(EventRecorder)
    std::vector<std::string> calls;
    std::function<void(const std::string&)> hook;

    template <class F>
    static void Reflect(F& f) {
        f.Method("A", &EventRecorder::A);
        f.Method("B", &EventRecorder::B);
        f.Method("Step", &EventRecorder::Step);
        f.Method("Fire", &EventRecorder::Fire);
        f.Method("Gain", &EventRecorder::Gain);
    }
    void A() { Record("A"); }
    void B() { Record("B"); }
    void Step(int foot) { Record("Step " + std::to_string(foot)); }
    void Fire(std::string what) { Record("Fire " + what); }
    // Kept as whole hundredths, cut toward zero, so a gain of 0.5 is recorded as "Gain 50".
    void Gain(float g) { Record("Gain " + std::to_string(int(g * 100.f))); }

private:
    void Record(const std::string& s) {
        // The call is stored before the hook runs, so a hook that inspects calls already finds its
        // own entry there.
        calls.push_back(s);
        if (hook) hook(s);
    }
};

class AnimTest : public ::testing::Test {
protected:
    // An eighth of a second is exact in binary, so four frames add up to 0.5 with no rounding.
    static constexpr float kDt = 0.125f;

    AnimTest() {
        app.GetTime().SetMaximumDelta(1.f);  // tests take whole half-second frames too
        body->SetParent(root, false);
        arm->SetParent(body, false);
        arm->SetLocalPosition({0.5f, 0.f, 0.f});
    }

    Animator* MakeAnimator(std::string_view json) {
        auto controller = AnimatorController::Parse(json, "test");
        EXPECT_NE(controller, nullptr);
        // A second call adds another pair to the same root and repoints recorder, so looping tests
        // destroy both components between rounds.
        recorder = root->AddComponent<EventRecorder>();
        Animator* a = root->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    void Frames(int n, float dt = kDt) { app.RunFrames(n, dt); }
    int Count(const std::string& call) const {
        return int(std::count(recorder->calls.begin(), recorder->calls.end(), call));
    }

    Application app;
    // Members initialise in declaration order: the scene needs app, and the nodes need the scene.
    Scene& scene = app.GetScene();
    Node* root = scene.CreateNode("Monster");
    Node* body = scene.CreateNode("Body");
    Node* arm = scene.CreateNode("ArmL");
    EventRecorder* recorder = nullptr;
};

}  // namespace ash::test
