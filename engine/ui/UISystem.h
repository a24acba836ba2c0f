#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/System.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <vector>

namespace ash {

class Canvas;
class Component;
class Graphic;
class Node;
class UIFont;

/// Lays out every canvas of the scene, builds the frame's draw list and routes pointer events to the
/// top-most interactable element under the pointer. What the interface does not take falls through to
/// the game (HandlePointer returns false).
class UISystem : public System {
public:
    /// After the game's after-frame handlers and the camera: the layout sees this frame's values.
    int Order() const override { return 100; }

    void SetScreenSize(glm::vec2 pixels) { _screen = pixels; }
    glm::vec2 ScreenSize() const { return _screen; }
    /// The size the application's layouts are designed at, for the canvases that name none (zero: canvas
    /// units are screen pixels).
    void SetReferenceResolution(glm::vec2 pixels) { _referenceResolution = pixels; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    /// The camera that world-space canvases turn to face.
    void SetCameraRotation(glm::quat rotation) { _cameraRotation = rotation; }
    /// The font texts are laid out with (not owned; it must outlive the system or be reset to nullptr).
    /// Without one, texts draw nothing.
    void SetFont(UIFont* font) { _font = font; }
    UIFont* Font() const { return _font; }

    /// Delivers one pointer event. True when the interface took it.
    bool HandlePointer(Scene& scene, const PointerEvent& event);
    /// Runs the layout pass now (it also runs every frame in AfterUpdate unless that is switched off).
    void Layout(Scene& scene);
    void AfterUpdate(Scene& scene) override {
        if (_layoutEveryFrame) Layout(scene);
    }
    /// A run that never draws (headless) switches the per-frame layout off; whoever then needs rectangles or
    /// hit tests (a scripted tap) calls Layout first. On by default.
    void SetLayoutEveryFrame(bool on) { _layoutEveryFrame = on; }
    bool LayoutEveryFrame() const { return _layoutEveryFrame; }

    const UIDrawList& DrawList() const { return _drawList; }

    /// Canvas units to screen pixels for a screen-space canvas.
    float ScaleFactor(const Canvas& canvas) const;
    /// The canvas's scaler, its reference resolution filled in from the system's when it names none.
    CanvasScaler ScalerOf(const Canvas& canvas) const;

private:
    struct Item {
        Graphic* graphic;
        Canvas* canvas;
        Rect rect;
        float alpha;
        bool interactable;
        bool blocks;
    };
    struct Press {
        Ref<Component> handler;
        Ref<Canvas> canvas;
    };
    struct Walk {
        Canvas* canvas;
        float alpha;
        bool interactable;
        bool blocks;
        float toScreen;
        bool worldSpace;
        glm::mat4 transform;
        /// Below an element scaled to nothing: laid out as empty boxes, neither drawn nor hit.
        bool collapsed = false;
    };

    void LayoutPass(Scene& scene);
    void Visit(Node& node, const Rect& parentRect, Walk walk);
    const Item* HitTest(glm::vec2 screen) const;
    Component* HandlerFor(const Item& item) const;
    glm::vec2 ToCanvas(const Canvas& canvas, glm::vec2 screen) const;

    glm::vec2 _screen{540.f, 1164.f};
    glm::vec2 _referenceResolution{0.f, 0.f};
    glm::quat _cameraRotation{1.f, 0.f, 0.f, 0.f};
    UIFont* _font = nullptr;
    UIDrawList _drawList;
    bool _layoutEveryFrame = true;
    std::vector<Item> _items;       // draw order; the last is on top
    std::vector<Canvas*> _canvases;
    std::map<int, Press> _presses;  // by pointer id
};

}  // namespace ash
