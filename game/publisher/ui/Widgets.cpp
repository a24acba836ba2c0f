/*
 * Builds UI nodes for panels by layering small functions. Image and Text each add their component
 * to a node from Box, and Button adds its own to a node from Image, then hangs an optional Text
 * below it. Box is the one place where a Layout becomes a RectTransform; Canvas takes no Layout
 * and stretches instead.
 */
#include "game/publisher/ui/Widgets.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace Kestrune::GameUtils::ui {

ash::Canvas* Canvas(ash::Scene& scene, ash::Node* parent, const std::string& name, int sortOrder) {
    ash::Node* node = scene.CreateNode(name, parent);
    auto* canvas = node->AddComponent<ash::Canvas>();
    canvas->sortOrder = sortOrder;
    node->AddComponent<ash::RectTransform>()->Stretch();
    return canvas;
}

ash::Node* Box(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout) {
    ash::Node* node = scene.CreateNode(name, parent);
    auto* rt = node->AddComponent<ash::RectTransform>();
    // With Layout::Fill(20) the anchors span the parent and the size is -40, which insets the box
    // by 20 on each side. With Layout::At both anchors coincide, so the size is the box's own.
    rt->anchorMin = layout.anchorMin;
    rt->anchorMax = layout.anchorMax;
    rt->pivot = layout.pivot;
    rt->anchoredPosition = layout.position;
    rt->sizeDelta = layout.size;
    return node;
}

ash::UIImage* Image(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout,
                    glm::vec4 color, bool blocks) {
    auto* image = Box(scene, parent, name, layout)->AddComponent<ash::UIImage>();
    image->color = color;
    image->raycastTarget = blocks;
    return image;
}

ash::UIText* Text(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout,
                  const std::string& text, float fontSize, glm::vec4 color, ash::TextAnchor alignment) {
    auto* label = Box(scene, parent, name, layout)->AddComponent<ash::UIText>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    // Translations run longer than the English they replace: shrink rather than overflow the box.
    label->bestFit = true;
    // Sets how far the text may shrink: a 46 label goes down to 23 at the smallest.
    label->minSize = fontSize * 0.5f;
    label->maxSize = fontSize;
    return label;
}

ash::Button* Button(ash::Scene& scene, ash::Node* parent, const std::string& name, const Layout& layout,
                    glm::vec4 color, const std::string& label, float fontSize, glm::vec4 labelColor) {
    ash::UIImage* image = Image(scene, parent, name, layout, color);
    ash::Node& node = image->GetNode();
    auto* button = node.AddComponent<ash::Button>();
    // The image that shows the button also catches its taps, since Image blocks the pointer by
    // default.
    button->targetGraphic = image;
    // A label on one line, shrunk to fit: a word broken across lines reads badly on a button.
    if (!label.empty()) Text(scene, &node, "Label", Layout::Fill(12.f), label, fontSize, labelColor)->wrap = false;
    return button;
}

// Searches direct children and takes the first one named "Label", so a button built with an empty
// label gives null.
ash::UIText* ButtonLabel(const ash::Button& button) {
    const ash::Node& node = button.GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->Name() == "Label") return node.Child(i)->GetComponent<ash::UIText>();
    return nullptr;
}

}  // namespace Kestrune::GameUtils::ui
