#pragma once
// Small extension operations on numbers, strings, arrays, nodes and layout rectangles.
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ash {
class Node;
class RectTransform;
class Scene;
}  // namespace ash

namespace Kestrune {

struct VxFloatExtensions {
    /// Whole seconds as "mm:ss" (fraction dropped; minutes not capped): 75.9 gives "01:15". Negative and
    /// non-finite inputs give "00:00".
    static std::string ToStringTime(float seconds);
};

struct VxIntegerExtensions {
    /// English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th.
    static std::string ToStringWithSuffix(int num);
    /// Thousands separators, no decimals: 1234567 gives "1,234,567".
    static std::string ToDisplay(long long num);
};

struct VxArrayExtensions {
    /// Shuffles in place (Fisher-Yates) and returns the array.
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& array, ash::Random& random) {
        for (size_t n = array.size(); n >= 2; --n) std::swap(array[n - 1], array[size_t(random.Range(0, int(n)))]);
        return array;
    }
    /// A shuffled copy; the input is unchanged.
    template <class T>
    static std::vector<T> Random(const std::vector<T>& array, ash::Random& random) {
        std::vector<T> copy = array;
        return std::move(RandomSelf(copy, random));
    }
    /// A copy without the element at `index`, order kept (an index out of range gives a plain copy).
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& array, size_t index) {
        std::vector<T> out;
        out.reserve(array.size());
        for (size_t i = 0; i < array.size(); ++i)
            if (i != index) out.push_back(array[i]);
        return out;
    }
    /// The components that are enabled, order kept.
    template <class C>
    static std::vector<C*> RemoveDisable(const std::vector<C*>& array) {
        std::vector<C*> out;
        for (C* c : array)
            if (c && c->IsEnabled()) out.push_back(c);
        return out;
    }
};

struct VxStringExtensions {
    /// An HTML colour: "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic colour name ("red"); none when unreadable.
    static std::optional<glm::vec4> ToColor(std::string_view text);
    /// The first letter in upper case.
    static std::string ToCapitalize(std::string_view text);
    /// A space between each lower-case letter and the upper-case letter after it: "MonsterMenu" gives
    /// "Monster Menu".
    static std::string AddSpacesToSentence(std::string_view text);
    /// Spaced words to camel case: "monster menu" gives "monsterMenu".
    static std::string ToCamelCase(std::string_view text);
    /// An enum-like name as display text: "MonsterMenu" gives "Monster menu".
    static std::string EnumToString(std::string_view text);
};

struct VxNodeExtensions {
    /// Local position zero, no rotation, scale 1. Returns the node.
    static ash::Node& ResetLocal(ash::Node& node);
    /// World position zero, no rotation, local scale 1. Returns the node.
    static ash::Node& ResetWorld(ash::Node& node);
};

struct VxSceneObjectExtensions {
    /// Direct child named `name`; when `assertFound`, a miss is logged as "<node> do not have object <name>".
    static ash::Node* FindChild(const ash::Node& node, std::string_view name, bool assertFound = false);
    /// The same among all descendants, depth first.
    static ash::Node* FindChildRecursive(const ash::Node& node, std::string_view name, bool assertFound = false);
    /// First descendant whose name starts with `prefix`.
    static ash::Node* FindChildByPrefix(const ash::Node& node, std::string_view prefix, bool assertFound = false);
    /// Every descendant named `name`, depth first.
    static std::vector<ash::Node*> FindAllChildren(const ash::Node& node, std::string_view name);
    /// A new child object named `name` (in the node's scene).
    static ash::Node* AddChild(ash::Node& node, std::string name);
    /// Sets the layer of the node and all its descendants.
    static void SetLayerRecursively(ash::Node& node, int layer);
};

struct VxLayoutRectExtensions {
    /// Moves one edge of the rectangle (an offset from its anchors, in canvas units), keeping the others.
    static void SetLeft(ash::RectTransform& rect, float left);
    static void SetRight(ash::RectTransform& rect, float right);
    static void SetTop(ash::RectTransform& rect, float top);
    static void SetBottom(ash::RectTransform& rect, float bottom);
};

}  // namespace Kestrune
