#pragma once
#include <glm/vec2.hpp>

namespace ash {

enum class PointerPhase { Down, Move, Up, Cancel };

/// One mouse button or finger. Positions are screen pixels, origin bottom-left, y up.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.f};
};

/// Implemented by components that react to the pointer. Events reach the nearest handler at or above the
/// graphic that was hit. `position` is in the canvas units of the handler's canvas.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    /// False when the handler ignores the pointer for now (a disabled button): it still blocks.
    virtual bool Interactable() const { return true; }
    virtual void OnPointerDown(glm::vec2 /*position*/) {}
    virtual void OnPointerDrag(glm::vec2 /*position*/) {}
    virtual void OnPointerUp(glm::vec2 /*position*/, bool /*stillOver*/) {}
};

}  // namespace ash
