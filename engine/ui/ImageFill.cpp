/*
 * Builds the triangles for the filled part of a rectangle and appends them to the caller's list.
 * BuildFill limits the amount and picks a shape: a straight fill shrinks the rectangle and goes
 * through quad, a partial radial one becomes a fan around the centre. Both take their texture
 * coordinates from at, so position and picture stay matched.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

constexpr float kTau = 6.28318530718f;

FillVertex at(const Rect& rect, const Rect& uv, glm::vec2 p) {
    // Measured against the full rectangle, not the filled part, so a partial fill crops the
    // picture instead of squeezing it. The floor keeps a zero-sized side from dividing by zero.
    const glm::vec2 t = (p - rect.min) / glm::max(rect.size, glm::vec2(1e-12f));
    return FillVertex{p, uv.min + t * uv.size};
}

void quad(const Rect& rect, const Rect& uv, const Rect& part, std::vector<FillVertex>& out) {
    const glm::vec2 a = part.min, c = part.Max();
    const glm::vec2 b{c.x, a.y}, d{a.x, c.y};
    if (part.size.x <= 0.f || part.size.y <= 0.f) return;
    out.push_back(at(rect, uv, a));
    out.push_back(at(rect, uv, b));
    out.push_back(at(rect, uv, c));
    out.push_back(at(rect, uv, a));
    out.push_back(at(rect, uv, c));
    out.push_back(at(rect, uv, d));
}

// The point where a ray from the centre at `angle` leaves the rectangle.
glm::vec2 boundaryPoint(const Rect& rect, float angle) {
    const glm::vec2 centre = rect.Center();
    const glm::vec2 half = rect.size * 0.5f;
    const glm::vec2 dir{std::cos(angle), std::sin(angle)};
    // For a ray almost parallel to an axis the division would blow up; the huge distance lets the
    // other pair of sides win the min.
    const float tx = std::abs(dir.x) > 1e-7f ? half.x / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-7f ? half.y / std::abs(dir.y) : 1e30f;
    return centre + dir * std::min(tx, ty);
}

void radial(const Rect& rect, const Rect& uv, const FillSettings& fill, float amount, std::vector<FillVertex>& out) {
    float start = 0.f;
    switch (fill.origin) {
        case FillOrigin::Bottom: start = -kTau / 4.f; break;
        case FillOrigin::Right: start = 0.f; break;
        case FillOrigin::Top: start = kTau / 4.f; break;
        case FillOrigin::Left: start = kTau / 2.f; break;
    }
    const float sign = fill.clockwise ? -1.f : 1.f;
    const float sweep = amount * kTau;
    // The fan's rim: the start point, every corner inside the sweep, the end point. A fixed array: fills
    // are rebuilt every frame and must not allocate.
    float angles[6] = {0.f};
    size_t count = 1;
    const glm::vec2 half = rect.size * 0.5f;
    const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                   std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    for (float corner : cornerAngles) {
        // Corner angles become distances travelled from the start in the sweep direction. fmod
        // keeps the sign, hence the wrap: clockwise from Bottom on a square, the top right corner
        // gives -135 degrees, so 225.
        float offset = std::fmod(sign * (corner - start), kTau);
        if (offset < 0.f) offset += kTau;
        // Strict bounds drop corners lying on either end, which would add empty triangles. Start,
        // four corners and end just fit the six entries.
        if (offset > 0.f && offset < sweep) angles[count++] = offset;
    }
    // At most four corners to order; by hand, since std::sort over a small array trips GCC's bounds warning.
    for (size_t i = 2; i < count; ++i)
        for (size_t j = i; j > 1 && angles[j - 1] > angles[j]; --j) std::swap(angles[j - 1], angles[j]);
    // Half a square clockwise from Bottom gives 0, 45, 135 and 180 degrees, so three triangles.
    angles[count++] = sweep;
    const glm::vec2 centre = rect.Center();
    for (size_t i = 0; i + 1 < count; ++i) {
        const glm::vec2 p0 = boundaryPoint(rect, start + sign * angles[i]);
        const glm::vec2 p1 = boundaryPoint(rect, start + sign * angles[i + 1]);
        out.push_back(at(rect, uv, centre));
        out.push_back(at(rect, uv, p0));
        out.push_back(at(rect, uv, p1));
    }
}

}  // namespace

void BuildFill(const Rect& rect, const Rect& uv, const FillSettings& fill, std::vector<FillVertex>& out) {
    // clamp would let NaN through, so a non-finite amount, infinity included, counts as 0.
    const float amount = std::clamp(std::isfinite(fill.amount) ? fill.amount : 0.f, 0.f, 1.f);
    switch (fill.method) {
        case FillMethod::None:
            quad(rect, uv, rect, out);
            return;
        case FillMethod::Horizontal: {
            Rect part = rect;
            part.size.x *= amount;
            // A rectangle 100 wide at x 0 with amount 0.25 shows x 75 to 100.
            if (fill.origin == FillOrigin::Right) part.min.x = rect.Max().x - part.size.x;
            quad(rect, uv, part, out);
            return;
        }
        case FillMethod::Vertical: {
            Rect part = rect;
            part.size.y *= amount;
            if (fill.origin == FillOrigin::Top) part.min.y = rect.Max().y - part.size.y;
            quad(rect, uv, part, out);
            return;
        }
        case FillMethod::Radial360:
            if (amount >= 1.f) {
                quad(rect, uv, rect, out);
            } else if (amount > 0.f) {
                radial(rect, uv, fill, amount, out);
            }
            return;
    }
}

float TrianglesArea(const std::vector<FillVertex>& t) {
    float area = 0.f;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 a = t[i + 1].position - t[i].position;
        const glm::vec2 b = t[i + 2].position - t[i].position;
        // The sign depends on the winding, which flips with the sweep direction; abs keeps
        // triangles from cancelling out.
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

}  // namespace ash
