/*
 * Formats numbers and times, parses colours, reshapes identifiers, and edits node trees and layout
 * rectangles. The text functions build new strings and leave their input alone, and EnumToString
 * chains two of the others. The deep node searches share one depth-first walk that takes the match
 * as a parameter, while collecting every match has its own walk because it must not stop early.
 * The four rectangle setters all go through SetEdge, which converts position and size to edge
 * offsets and back.
 */
#include "game/core/VxExtensions.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Kestrune {

// Fractions are cut off and minutes are not wrapped into hours: 125.9 gives "02:05" and 6000 gives
// "100:00".
std::string VxFloatExtensions::ToStringTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) return "00:00";
    const long long s = (long long)seconds;
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

std::string VxIntegerExtensions::ToStringWithSuffix(int num) {
    const std::string text = std::to_string(num);
    // The last two digits are tested first because 11, 12 and 13 break the last-digit rule: 21
    // gives "21st" but 111 gives "111th".
    const int lastTwo = std::abs(num) % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return text + "th";
    switch (std::abs(num) % 10) {
        case 1: return text + "st";
        case 2: return text + "nd";
        case 3: return text + "rd";
        default: return text + "th";
    }
}

std::string VxIntegerExtensions::ToDisplay(long long num) {
    // Negating after the cast to unsigned also yields the right magnitude for the lowest long
    // long, whose positive value does not fit the signed type.
    const std::string digits = std::to_string(num < 0 ? -(unsigned long long)num : (unsigned long long)num);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one with 6 left and one with 3 left, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return num < 0 ? "-" + out : out;
}

// Names and hex digits match in either case, and hex needs its leading '#'. "#f80" widens to
// "ff8800" and gives about (1, 0.533, 0, 1).
std::optional<glm::vec4> VxStringExtensions::ToColor(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, glm::vec4>, 12> kNames{{
        {"black", {0, 0, 0, 1}}, {"white", {1, 1, 1, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.502f, 0, 1}},
        {"lime", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"yellow", {1, 1, 0, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}}, {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"clear", {0, 0, 0, 0}},
    }};
    std::string lower;
    for (char c : text) lower += char(std::tolower((unsigned char)c));
    for (const auto& [name, colour] : kNames)
        if (lower == name) return colour;
    if (lower.empty() || lower[0] != '#') return std::nullopt;
    std::string hex = lower.substr(1);
    if (hex.size() == 3 || hex.size() == 4) {
        std::string wide;
        for (char c : hex) wide += {c, c};
        hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 and is overwritten only when a fourth pair is present.
    glm::vec4 colour{0, 0, 0, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const std::string pair = hex.substr(2 * i, 2);
        // Both characters are checked first because strtol alone would accept a sign or stop at a
        // bad digit, reading "+f" as 15.
        if (!std::isxdigit((unsigned char)pair[0]) || !std::isxdigit((unsigned char)pair[1])) return std::nullopt;
        colour[int(i)] = float(std::strtol(pair.c_str(), nullptr, 16)) / 255.f;
    }
    return colour;
}

std::string VxStringExtensions::ToCapitalize(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = char(std::toupper((unsigned char)out[0]));
    return out;
}

std::string VxStringExtensions::AddSpacesToSentence(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a lower-case letter followed by a capital gets a space: "LevelUp" becomes "Level
        // Up", while "HTTPServer" and "Map2Boss" stay as they are.
        if (i > 0 && std::islower((unsigned char)text[i - 1]) && std::isupper((unsigned char)text[i])) out += ' ';
        out += text[i];
    }
    return out;
}

std::string VxStringExtensions::ToCamelCase(std::string_view text) {
    std::string out;
    bool upperNext = false;
    for (char c : text) {
        if (c == ' ') {
            // Leading spaces do not ask for a capital, so the first letter kept is still lowered.
            // Later letters keep their case unless a space came before them: "Hello big World"
            // becomes "helloBigWorld".
            upperNext = !out.empty();
            continue;
        }
        if (out.empty()) {
            out += char(std::tolower((unsigned char)c));
        } else {
            out += upperNext ? char(std::toupper((unsigned char)c)) : c;
        }
        upperNext = false;
    }
    return out;
}

std::string VxStringExtensions::EnumToString(std::string_view text) {
    // The spaces must go in before the lowering, which erases the capitals that mark the word
    // breaks: "BossLevel" becomes "Boss Level", then "boss level", then "Boss level".
    std::string spaced = AddSpacesToSentence(text);
    for (char& c : spaced) c = char(std::tolower((unsigned char)c));
    return ToCapitalize(spaced);
}

ash::Node& VxNodeExtensions::ResetLocal(ash::Node& node) {
    node.SetLocalPose(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    node.SetLocalScale(glm::vec3(1.f));
    return node;
}

ash::Node& VxNodeExtensions::ResetWorld(ash::Node& node) {
    node.SetPose(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    // Only the pose is set in world terms; the scale is local, so a scaled parent still affects
    // the node's final size.
    node.SetLocalScale(glm::vec3(1.f));
    return node;
}

namespace {

// Despite its name, assertFound only logs; the callers still return nullptr.
void ReportMissing(const ash::Node& node, std::string_view name, bool assertFound) {
    if (assertFound) ASH_LOG_ERROR("game", "{} do not have object {}", node.Name(), name);
}

// The start node itself is not tested. A child's whole subtree is searched before its next
// sibling, so a deep match under the first child beats a direct second child.
template <class Match>
ash::Node* FindDepthFirst(const ash::Node& node, const Match& match) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        ash::Node* child = node.Child(i);
        if (match(*child)) return child;
        if (ash::Node* found = FindDepthFirst(*child, match)) return found;
    }
    return nullptr;
}

void CollectNamed(const ash::Node& node, std::string_view name, std::vector<ash::Node*>& out) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        ash::Node* child = node.Child(i);
        if (child->Name() == name) out.push_back(child);
        // The walk continues below a match too, so nested nodes of the same name are collected,
        // parents before their descendants.
        CollectNamed(*child, name, out);
    }
}

}  // namespace

ash::Node* VxSceneObjectExtensions::FindChild(const ash::Node& node, std::string_view name, bool assertFound) {
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->Name() == name) return node.Child(i);
    ReportMissing(node, name, assertFound);
    return nullptr;
}

ash::Node* VxSceneObjectExtensions::FindChildRecursive(const ash::Node& node, std::string_view name,
                                                       bool assertFound) {
    ash::Node* found = FindDepthFirst(node, [&](const ash::Node& n) { return n.Name() == name; });
    if (!found) ReportMissing(node, name, assertFound);
    return found;
}

ash::Node* VxSceneObjectExtensions::FindChildByPrefix(const ash::Node& node, std::string_view prefix,
                                                      bool assertFound) {
    // An empty prefix matches the first child, since every name starts with it.
    ash::Node* found = FindDepthFirst(node, [&](const ash::Node& n) { return n.Name().starts_with(prefix); });
    if (!found) ReportMissing(node, prefix, assertFound);
    return found;
}

std::vector<ash::Node*> VxSceneObjectExtensions::FindAllChildren(const ash::Node& node, std::string_view name) {
    std::vector<ash::Node*> out;
    CollectNamed(node, name, out);
    return out;
}

ash::Node* VxSceneObjectExtensions::AddChild(ash::Node& node, std::string name) {
    // A node in a scene gets its child through the scene; a detached one takes ownership of a new
    // node directly. The name is moved in only one of the two branches.
    if (ash::Scene* scene = node.GetScene()) return scene->CreateNode(std::move(name), &node);
    return node.AddChild(std::make_unique<ash::Node>(std::move(name)));
}

void VxSceneObjectExtensions::SetLayerRecursively(ash::Node& node, int layer) {
    node.SetLayer(layer);
    for (size_t i = 0; i < node.ChildCount(); ++i) SetLayerRecursively(*node.Child(i), layer);
}

// A rectangle's edges relative to its anchors: offsetMin = position - size * pivot,
// offsetMax = position + size * (1 - pivot). Moving one edge keeps the opposite one.
namespace {

void SetEdge(ash::RectTransform& rect, int axis, bool minEdge, float value) {
    const float pivot = rect.pivot[axis];
    float offsetMin = rect.anchoredPosition[axis] - rect.sizeDelta[axis] * pivot;
    float offsetMax = rect.anchoredPosition[axis] + rect.sizeDelta[axis] * (1.f - pivot);
    (minEdge ? offsetMin : offsetMax) = value;
    // The size has to be updated before the position, which reads it. With pivot 0.5, position 0
    // and size 100 the edges are -50 and 50; setting the lower edge to 10 gives size 40 and
    // position 30.
    rect.sizeDelta[axis] = offsetMax - offsetMin;
    rect.anchoredPosition[axis] = offsetMin + rect.sizeDelta[axis] * pivot;
}

}  // namespace

void VxLayoutRectExtensions::SetLeft(ash::RectTransform& rect, float left) { SetEdge(rect, 0, true, left); }
// Right and top are insets, positive towards the inside, whereas the upper offset grows outwards,
// hence the minus sign: an inset of 20 stores an offset of -20.
void VxLayoutRectExtensions::SetRight(ash::RectTransform& rect, float right) { SetEdge(rect, 0, false, -right); }
void VxLayoutRectExtensions::SetTop(ash::RectTransform& rect, float top) { SetEdge(rect, 1, false, -top); }
void VxLayoutRectExtensions::SetBottom(ash::RectTransform& rect, float bottom) { SetEdge(rect, 1, true, bottom); }

}  // namespace Kestrune
