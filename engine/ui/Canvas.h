#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace ash {

enum class CanvasMode { ScreenSpace, WorldSpace };

/// The root of a user-interface tree. Screen-space canvases cover the screen through their scaler;
/// world-space canvases sit at their node in the 3D world (name tags, hit-point bars), optionally turned to
/// face the camera, `worldUnitsPerCanvasUnit` metres per canvas unit.
class Canvas : public Component {
    ASH_COMPONENT(Canvas)
    CanvasMode mode = CanvasMode::ScreenSpace;
    /// Higher draws later (on top) and receives the pointer first.
    int sortOrder = 0;
    /// The size the layout was designed at, set by the application; zero: canvas units are screen pixels.
    glm::vec2 referenceResolution{0.f, 0.f};
    float matchWidthOrHeight = 0.5f;
    glm::vec2 worldSize{200.f, 50.f};
    float worldUnitsPerCanvasUnit = 0.01f;
    bool faceCamera = true;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, mode);
        ASH_FIELD(f, sortOrder);
        ASH_FIELD(f, referenceResolution);
        ASH_FIELD(f, matchWidthOrHeight);
        ASH_FIELD(f, worldSize);
        ASH_FIELD(f, worldUnitsPerCanvasUnit);
        ASH_FIELD(f, faceCamera);
    }

    CanvasScaler Scaler() const { return CanvasScaler{referenceResolution, matchWidthOrHeight}; }
};

/// Transparency and pointer rules for a subtree: alpha multiplies into every graphic below; a group that is
/// not interactable disables buttons below it (they still block the pointer); one that does not block lets
/// the pointer through to whatever lies under it, down to the game.
class CanvasGroup : public Component {
    ASH_COMPONENT(CanvasGroup)
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, alpha);
        ASH_FIELD(f, interactable);
        ASH_FIELD(f, blocksRaycasts);
    }
};

}  // namespace ash
