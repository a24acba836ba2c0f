#pragma once
// A scene with a tween system on the manual clock, and small colour / float targets.
#include "engine/scene/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ash::test {

class Swatch : public Component, public IColorTarget {
    ASH_COMPONENT(Swatch)
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }
};

class Gauge : public Component, public IFloatTarget {
    ASH_COMPONENT(Gauge)
    float value = 0.f;
    float GetValue() const override { return value; }
    void SetValue(float v) override { value = v; }
};

class TweenTest : public ::testing::Test {
protected:
    // 1/8 s frames keep linear values exact in binary floating point.
    static constexpr float kDt = 0.125f;

    void Frames(int n, float dt = kDt) { app.RunFrames(n, dt); }
    /// Runs until `seconds` of real time have passed, in kDt frames.
    void Seconds(float seconds) { Frames(int(seconds / kDt + 0.5f)); }
    float X() const { return node->Position().x; }

    Application app;
    Scene& scene = app.GetScene();
    TweenSystem& tweens = scene.AddSystem<TweenSystem>();
    Node* node = scene.CreateNode("target");
    std::vector<std::string> journal;
};

}  // namespace ash::test
