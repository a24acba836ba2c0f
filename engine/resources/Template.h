#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace ash {

class Node;

/// A loaded template: a free node tree (in no scene, its components inert) that Scene::Instantiate clones.
/// Shared read-only through the resources cache; instances are independent copies, so a template may be
/// released while its instances live on.
class Template {
public:
    static constexpr std::string_view kAssetType = "Template";

    /// Takes ownership of `root`, which must be a free root (no scene, no parent).
    Template(std::string path, std::unique_ptr<Node> root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The tree to instantiate. Lives as long as the template.
    const Node& Root() const { return *_root; }
    /// The resource path it was loaded from, without extension ("Maps/Map3").
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    std::unique_ptr<Node> _root;
};

}  // namespace ash
