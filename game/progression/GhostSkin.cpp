/*
 * Recolours the ghost and rebuilds its head part each time the worn skin changes. The start
 * applies the selected skin once and then subscribes to the skin module, so later changes take the
 * same path: colours, head part, remembered id. The part lives under one node with a fixed name,
 * which is how the next rebuild finds the old one.
 */
#include "game/progression/GhostSkin.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "game/progression/SkinModule.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace Kestrune {
namespace {

// One primitive of a head part: the mesh's resource path and its placement relative to the part
// node. The roll is a turn about z.
struct Piece {
    const char* mesh;
    glm::vec3 position;
    glm::vec3 scale;
    float rollDegrees = 0.f;
};

// Names are matched exactly, including case. An unknown or empty name gives an empty list, which
// BuildPart treats as a skin without a head part.
std::vector<Piece> PiecesOf(const std::string& part) {
    if (part == "Hat") return {{"Meshes/Cylinder", {0.f, 1.02f, 0.f}, {0.8f, 0.05f, 0.8f}},
                               {"Meshes/Cylinder", {0.f, 1.27f, 0.f}, {0.46f, 0.46f, 0.46f}}};
    if (part == "Crown") return {{"Meshes/Cylinder", {0.f, 1.1f, 0.f}, {0.56f, 0.16f, 0.56f}},
                                 {"Meshes/Cone", {-0.19f, 1.28f, 0.f}, {0.14f, 0.2f, 0.14f}},
                                 {"Meshes/Cone", {0.f, 1.3f, 0.f}, {0.14f, 0.24f, 0.14f}},
                                 {"Meshes/Cone", {0.19f, 1.28f, 0.f}, {0.14f, 0.2f, 0.14f}}};
    // The horns mirror each other, so x and roll change sign together: -0.24 goes with 25 degrees,
    // 0.24 with -25.
    if (part == "Horns") return {{"Meshes/Cone", {-0.24f, 1.08f, 0.f}, {0.15f, 0.38f, 0.15f}, 25.f},
                                 {"Meshes/Cone", {0.24f, 1.08f, 0.f}, {0.15f, 0.38f, 0.15f}, -25.f}};
    if (part == "Halo") return {{"Meshes/Cylinder", {0.f, 1.42f, 0.f}, {0.62f, 0.05f, 0.62f}}};
    if (part == "Bow") return {{"Meshes/Sphere", {-0.15f, 1.02f, 0.12f}, {0.26f, 0.18f, 0.12f}},
                               {"Meshes/Sphere", {0.15f, 1.02f, 0.12f}, {0.26f, 0.18f, 0.12f}},
                               {"Meshes/Sphere", {0.f, 1.02f, 0.15f}, {0.11f, 0.11f, 0.11f}}};
    if (part == "Antenna") return {{"Meshes/Cylinder", {0.f, 1.28f, 0.f}, {0.05f, 0.4f, 0.05f}},
                                   {"Meshes/Sphere", {0.f, 1.52f, 0.f}, {0.16f, 0.16f, 0.16f}}};
    return {};
}

}  // namespace

void GhostSkin::OnStart() {
    ApplySelected();
    if (SkinModule* skins = SkinModule::Instance(*this).Get()) skins->onChanged().Subscribe(this, [this] { ApplySelected(); });
}

void GhostSkin::ApplySelected() {
    if (const SkinModule* skins = SkinModule::Instance(*this).Get()) Apply(skins->Selected());
}

void GhostSkin::Apply(const SkinCatalogue::Skin& skin) {
    if (ash::MeshRenderer* body = sheet.Get()) body->GetMaterial().SetMainColor(skin.bodyColor);
    for (const ash::Ref<ash::MeshRenderer>& eye : eyes)
        if (ash::MeshRenderer* e = eye.Get()) e->GetMaterial().SetMainColor(skin.eyeColor);
    BuildPart(skin);
    _worn = skin.id;
}

void GhostSkin::BuildPart(const SkinCatalogue::Skin& skin) {
    ash::Node* at = head.Get();
    // Without a head node the colours still change and the skin still counts as worn; just the
    // part is left out.
    if (!at) return;
    // Walks from the last child down, so the indices still to visit stay valid even if a child
    // leaves the list at once. Testing before the decrement also lets a head with no children end
    // the loop directly.
    for (size_t i = at->ChildCount(); i-- > 0;)
        if (at->Child(i)->Name() == PART_NODE) GetScene()->Destroy(at->Child(i));
    const std::vector<Piece> pieces = PiecesOf(skin.part);
    ash::Resources* resources = ash::Resources::Of(GetScene()->GetApplication());
    // This comes after the removal, so changing to a skin without a part leaves the head bare
    // instead of keeping the old part.
    if (pieces.empty()) return;
    ash::Node* part = GetScene()->CreateNode(PART_NODE, at);
    for (const Piece& piece : pieces) {
        ash::Node* node = GetScene()->CreateNode("Piece", part);
        node->SetLocalPosition(piece.position);
        node->SetLocalScale(piece.scale);
        if (piece.rollDegrees != 0.f) node->SetLocalEulerAngles({0.f, 0.f, piece.rollDegrees});
        auto* renderer = node->AddComponent<ash::MeshRenderer>();
        if (resources) renderer->SetMesh(resources->Load<ash::Mesh>(piece.mesh));
        renderer->GetMaterial().SetMainColor(skin.partColor);
    }
}

}  // namespace Kestrune
