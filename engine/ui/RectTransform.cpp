/*
 * Turns anchors, pivot and offsets into a rectangle: in a parent 400 wide at x 0, the default
 * fields give x 150 to 250.
 */
#include "engine/ui/RectTransform.h"

namespace ash {

Rect RectTransform::Layout(const Rect& parent) const {
    const glm::vec2 anchorLow = parent.min + anchorMin * parent.size;
    const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size;
    const glm::vec2 span = anchorHigh - anchorLow;
    const glm::vec2 size = span + sizeDelta;
    const glm::vec2 pivotAt = anchorLow + span * pivot + anchoredPosition;
    return Rect{pivotAt - size * pivot, size};
}

}  // namespace ash
