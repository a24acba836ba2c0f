#pragma once
// Small authored maps and a log recorder shared by the navigation tests.
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"

#include <spdlog/sinks/base_sink.h>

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
class NavLogRecorder {
public:
    NavLogRecorder() : _logger(log::Get("nav")), _sink(std::make_shared<Sink>()) {
        _logger->sinks().push_back(_sink);
    }
    ~NavLogRecorder() {
        auto& sinks = _logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    NavLogRecorder(const NavLogRecorder&) = delete;
    NavLogRecorder& operator=(const NavLogRecorder&) = delete;

    const std::vector<std::string>& Errors() const { return _sink->errors; }
    bool AnyErrorContains(std::string_view text) const {
        return std::any_of(Errors().begin(), Errors().end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }

private:
    struct Sink final : spdlog::sinks::base_sink<std::mutex> {
        std::vector<std::string> errors;
        void sink_it_(const spdlog::details::log_msg& msg) override {
            if (msg.level >= spdlog::level::err) errors.emplace_back(msg.payload.data(), msg.payload.size());
        }
        void flush_() override {}
    };
    std::shared_ptr<spdlog::logger> _logger;
    std::shared_ptr<Sink> _sink;
};

}  // namespace ash::test
