#pragma once
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"
#include "game/progression/SkinCatalogue.h"

#include <vector>

namespace Kestrune {

/// Dresses the player's ghost in the worn skin: the sheet and eye colours and the part on its head, built
/// from the primitive meshes. Follows every change of the worn skin, so a skin chosen in the shop shows
/// on the ghost at once.
class GhostSkin : public VXBehaviour {
    ASH_COMPONENT(GhostSkin)

    /// Name of the node holding the part, under `head`.
    static constexpr const char* PART_NODE = "SkinPart";

    ash::Ref<ash::MeshRenderer> sheet;
    std::vector<ash::Ref<ash::MeshRenderer>> eyes;
    /// Where the part sits (the model's node; the top of the sheet is at 1.1 above it).
    ash::Ref<ash::Node> head;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, sheet);
        ASH_FIELD(f, eyes);
        ASH_FIELD(f, head);
    }

    void Apply(const SkinCatalogue::Skin& skin);
    /// The id of the skin worn now ("" before the first).
    const std::string& Worn() const { return _worn; }

protected:
    void OnStart() override;

private:
    void ApplySelected();
    void BuildPart(const SkinCatalogue::Skin& skin);

    std::string _worn;
};

}  // namespace Kestrune
