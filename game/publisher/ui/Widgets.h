#pragma once
// Small builders for the publisher layer's panels, which are made in code rather than authored: each
// returns the component it made on a new node under `parent`, laid out by `layout`.
#include "engine/ui/UIText.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace ash {
class Button;
class Canvas;
class Node;
class Scene;
class UIImage;
}  // namespace ash

namespace Kestrune::GameUtils::ui {

/// Where a box sits in its parent, canvas units (see ash::RectTransform).
struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.f};
    glm::vec2 size{100.f};

    /// Fills the parent, inset by `margin` on every side.
    static Layout Fill(float margin = 0.f) { return {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-2 * margin, -2 * margin}}; }
    /// A fixed-size box whose centre sits `position` from the parent's point `anchor`.
    static Layout At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, {0.5f, 0.5f}, position, size}; }
};

/// A screen-space canvas at the reference resolution, drawn above canvases of lower `sortOrder`.
ash::Canvas* Canvas(ash::Scene& scene, ash::Node* parent, const std::string& name, int sortOrder);
/// An empty laid-out box.
ash::Node* Box(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout);
/// A plain colour rectangle; `blocks` makes it catch the pointer.
ash::UIImage* Image(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout,
                    glm::vec4 color, bool blocks = true);
/// A label that never catches the pointer.
ash::UIText* Text(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout,
                  const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1.f),
                  ash::TextAnchor alignment = ash::TextAnchor::MiddleCenter);
/// A coloured button with a centred label (`label` empty: none) as its child "Label".
ash::Button* Button(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout,
                    glm::vec4 color, const std::string& label = "", float fontSize = 44.f,
                    glm::vec4 labelColor = glm::vec4(1.f));
/// The label made by Button, or nullptr.
ash::UIText* ButtonLabel(const ash::Button& button);

}  // namespace Kestrune::GameUtils::ui
