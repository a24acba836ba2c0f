#pragma once
// One hidden window and GPU device per test program. Creation failing is a test failure, never a skip: the
// headless offscreen driver is expected to work wherever the tests run.
#include "engine/render/GpuDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ash::test {

class GpuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a driver chosen by the caller
        if (!window) {
            window = Window::Create({.title = "render tests", .hidden = true});
            if (window) device = std::make_unique<GpuDevice>();
        }
    }

    void SetUp() override {
        ASSERT_NE(window, nullptr) << "no window with a GL 3.3 context (see the 'render' log above); "
                                      "SDL_VIDEODRIVER=" << (getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "");
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override {
        if (device) {
            EXPECT_TRUE(device->CheckErrors("test"));
        }
    }

    static std::string ArtefactPath(const std::string& name) { return std::string(ASH_RENDER_ARTEFACTS) + "/" + name; }

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<GpuDevice> device;
};

inline ::testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::vec3 expected, int tolerance = 4) {
    const glm::ivec3 e(glm::round(glm::clamp(expected, 0.f, 1.f) * 255.f));
    const glm::ivec3 a(actual.r, actual.g, actual.b);
    const glm::ivec3 d = glm::abs(a - e);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << a.x << ", " << a.y << ", " << a.z << ") expected (" << e.x
                                         << ", " << e.y << ", " << e.z << ") +-" << tolerance;
}

}  // namespace ash::test
