#include "engine/ui/UISystem.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFont.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace ash {

CanvasScaler UISystem::ScalerOf(const Canvas& canvas) const {
    CanvasScaler scaler = canvas.Scaler();
    if (scaler.referenceResolution.x <= 0.f || scaler.referenceResolution.y <= 0.f)
        scaler.referenceResolution = _referenceResolution;
    return scaler;
}

float UISystem::ScaleFactor(const Canvas& canvas) const { return ScalerOf(canvas).ScaleFactor(_screen); }

glm::vec2 UISystem::ToCanvas(const Canvas& canvas, glm::vec2 screen) const { return screen / ScaleFactor(canvas); }

void UISystem::Layout(Scene& scene) {
    const uint64_t generation = _font ? _font->Generation() : 0;
    LayoutPass(scene);
    // The font's atlas was started afresh while texts were added: texts drawn before that point sample
    // glyphs that are gone, so the whole list is built once more against the new atlas.
    if (_font && _font->Generation() != generation) LayoutPass(scene);
}

void UISystem::LayoutPass(Scene& scene) {
    _drawList.Clear();
    _items.clear();
    _canvases.clear();
    scene.FindAll(_canvases);
    // Nested canvases are laid out as part of their outer canvas.
    std::erase_if(_canvases, [](Canvas* c) {
        const Node* parent = c->GetNode().Parent();
        return !c->IsActiveAndEnabled() || (parent && parent->FindInAncestors<Canvas>());
    });
    // Stable, so equal sort orders keep scene order; an insertion sort because std::stable_sort takes a
    // temporary buffer from the heap every frame, and canvases are few.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* c = _canvases[i];
        size_t j = i;
        for (; j > 0 && _canvases[j - 1]->sortOrder > c->sortOrder; --j) _canvases[j] = _canvases[j - 1];
        _canvases[j] = c;
    }
    for (Canvas* canvas : _canvases) {
        Walk walk{canvas, 1.f, true, true, 1.f, canvas->mode == CanvasMode::WorldSpace, glm::mat4(1.f)};
        Rect root;
        if (walk.worldSpace) {
            const Node& node = canvas->GetNode();
            const glm::quat facing = canvas->faceCamera ? _cameraRotation : node.Rotation();
            walk.transform = glm::translate(glm::mat4(1.f), node.Position()) * glm::toMat4(facing) *
                             glm::scale(glm::mat4(1.f), glm::vec3(canvas->worldUnitsPerCanvasUnit));
            root = Rect{-canvas->worldSize * 0.5f, canvas->worldSize};
        } else {
            walk.toScreen = ScaleFactor(*canvas);
            root = Rect{{0.f, 0.f}, ScalerOf(*canvas).CanvasSize(_screen)};
        }
        Visit(canvas->GetNode(), root, walk);
    }
}

void UISystem::Visit(Node& node, const Rect& parentRect, Walk walk) {
    if (!node.ActiveInHierarchy()) return;
    Rect rect = parentRect;
    if (auto* rt = node.GetComponent<RectTransform>()) {
        rect = rt->Layout(parentRect);
        // The node's own scale (a punch or a pop-in) scales the box around its pivot.
        const glm::vec2 scale(node.LocalScale());
        // Scaled to nothing (a button hidden before it pops in): texts keep their minimum size whatever
        // the box, so the subtree would otherwise still draw, take taps and keyboard focus.
        if (scale.x == 0.f || scale.y == 0.f) walk.collapsed = true;
        if (scale != glm::vec2(1.f) || walk.collapsed) {
            const glm::vec2 pivotAt = rect.min + rect.size * rt->pivot;
            rect.size = walk.collapsed ? glm::vec2(0.f) : rect.size * scale;
            rect.min = pivotAt - rect.size * rt->pivot;
        }
        rt->SetWorldRect(rect);
    }
    if (walk.collapsed) {
        for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), rect, walk);
        return;
    }
    if (auto* group = node.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
        walk.alpha *= group->alpha;
        walk.interactable = walk.interactable && group->interactable;
        walk.blocks = walk.blocks && group->blocksRaycasts;
    }
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i));
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        _drawList.Begin(graphic->Texture(), walk.worldSpace, walk.transform);
        graphic->Draw(_drawList, rect, UIDrawContext{walk.alpha, walk.toScreen, _font});
        if (!walk.worldSpace) _items.push_back(Item{graphic, walk.canvas, rect, walk.alpha, walk.interactable, walk.blocks});
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), rect, walk);
}

const UISystem::Item* UISystem::HitTest(glm::vec2 screen) const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocks) continue;
        if (it->rect.Contains(ToCanvas(*it->canvas, screen))) return &*it;
    }
    return nullptr;
}

Component* UISystem::HandlerFor(const Item& item) const {
    if (!item.interactable) return nullptr;
    for (Node* n = &item.graphic->GetNode(); n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            auto* handler = dynamic_cast<IPointerHandler*>(c);
            if (handler && c->IsActiveAndEnabled()) return handler->Interactable() ? c : nullptr;
        }
        if (n == &item.canvas->GetNode()) break;
    }
    return nullptr;
}

bool UISystem::HandlePointer(Scene& scene, const PointerEvent& event) {
    // Hit tests use this frame's layout; lay out now if nothing has been laid out yet.
    if (_canvases.empty()) Layout(scene);
    auto pressed = _presses.find(event.id);
    switch (event.phase) {
        case PointerPhase::Down: {
            const Item* hit = HitTest(event.position);
            if (!hit) return false;
            if (Component* handler = HandlerFor(*hit)) {
                _presses[event.id] = Press{handler, hit->canvas};
                dynamic_cast<IPointerHandler*>(handler)->OnPointerDown(ToCanvas(*hit->canvas, event.position));
            }
            return true;
        }
        case PointerPhase::Move: {
            if (pressed == _presses.end()) return HitTest(event.position) != nullptr;
            Component* handler = pressed->second.handler.Get();
            Canvas* canvas = pressed->second.canvas.Get();
            if (handler && canvas)
                dynamic_cast<IPointerHandler*>(handler)->OnPointerDrag(ToCanvas(*canvas, event.position));
            return true;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            if (pressed == _presses.end()) return HitTest(event.position) != nullptr;
            Press press = pressed->second;
            _presses.erase(pressed);
            Component* handler = press.handler.Get();
            Canvas* canvas = press.canvas.Get();
            if (handler && canvas) {
                const Item* hit = event.phase == PointerPhase::Up ? HitTest(event.position) : nullptr;
                const bool stillOver = hit && HandlerFor(*hit) == handler;
                dynamic_cast<IPointerHandler*>(handler)->OnPointerUp(ToCanvas(*canvas, event.position), stillOver);
            }
            return true;
        }
    }
    return false;
}

}  // namespace ash
