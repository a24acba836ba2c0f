#pragma once
// Small authored maps and a log recorder shared by the navigation tests.
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "tests/engine/core/LogRecorder.h"


#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ash::test {

inline glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)); }
inline const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

/// A level's ground: a flat square floor of side `side` centred on `center` (top at center.y).
inline void AddFloor(NavGeometry& g, glm::vec3 center, float side) {
    g.AddQuad(center, kIdentity, {side * 0.5f, side * 0.5f}, NavArea::Walkable);
}

/// The footprint of an upright box obstacle, for checking that walks keep off it.
struct Footprint {
    glm::vec3 center;
    float yawDegrees;
    glm::vec2 halfSize;  // local X, Z

    /// Horizontal distance from p to the footprint; 0 inside.
    float Distance(glm::vec3 p) const {
        const glm::vec3 local = glm::inverse(Yaw(yawDegrees)) * (p - center);
        const glm::vec2 outside = glm::max(glm::abs(glm::vec2(local.x, local.z)) - halfSize, glm::vec2(0.f));
        return glm::length(outside);
    }
};

/// 20 x 20 m floor with a 4 x 2 x 4 m box obstacle in the middle, turned by `yawDegrees`.
inline NavGeometry ArenaWithObstacle(float yawDegrees, Footprint* footprint = nullptr) {
    NavGeometry g;
    AddFloor(g, {0.f, 0.f, 0.f}, 20.f);
    g.AddBox({0.f, 1.f, 0.f}, Yaw(yawDegrees), {2.f, 1.f, 2.f}, NavArea::Obstacle);
    if (footprint) *footprint = {{0.f, 0.f, 0.f}, yawDegrees, {2.f, 2.f}};
    return g;
}

/// Four walls (obstacles) enclosing a square room of inner side `inner` centred on `center`.
inline void AddWalledRoom(NavGeometry& g, glm::vec3 center, float inner, float thickness, float height) {
    const float offset = inner * 0.5f + thickness * 0.5f;
    const float halfLength = inner * 0.5f + thickness;
    const glm::vec3 up(0.f, height * 0.5f, 0.f);
    g.AddBox(center + up + glm::vec3(offset, 0.f, 0.f), kIdentity, {thickness * 0.5f, height * 0.5f, halfLength});
    g.AddBox(center + up - glm::vec3(offset, 0.f, 0.f), kIdentity, {thickness * 0.5f, height * 0.5f, halfLength});
    g.AddBox(center + up + glm::vec3(0.f, 0.f, offset), kIdentity, {halfLength, height * 0.5f, thickness * 0.5f});
    g.AddBox(center + up - glm::vec3(0.f, 0.f, offset), kIdentity, {halfLength, height * 0.5f, thickness * 0.5f});
}

/// Records what the "nav" category logs while it lives.
struct NavLogRecorder : LogRecorder {
    NavLogRecorder() : LogRecorder("nav") {}
};

}  // namespace ash::test
