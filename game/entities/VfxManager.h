#pragma once
#include "engine/core/Ref.h"
#include "engine/render/ColorGradient.h"
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ash {
class Node;
class ParticleSystem;
}  // namespace ash

namespace Kestrune {

class AGhost;

/// The visual effects catalogue: effect templates by name, spawned into the level's short-lived node
/// (`Game.trash`) at a size, possession effects tinted with the ghost's colour. Each effect template removes
/// itself when it is done (its particle systems' stop action); what is left goes with the next level.
class VfxManager : public VXBehaviour {
    ASH_COMPONENT(VfxManager)

    /// One catalogue entry.
    struct Dictionary {
        ASH_REFLECT_RECORD(Dictionary)
        std::string name;
        ash::Asset<ash::Template> prefab;
        template <class F>
        static void Reflect(F& f) {
            ASH_FIELD(f, name);
            ASH_FIELD(f, prefab);
        }
    };

    static constexpr glm::vec3 PLAYER_COLOR{0.f, 1.f, 1.f};
    static constexpr glm::vec3 RIVAL_COLOR{1.f, 0.f, 0.f};

    /// Outline colours of rival-controlled monsters, cycled over time.
    ash::ColorGradient enemyAIGradiant;
    std::vector<Dictionary> prefabs;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, enemyAIGradiant);
        ASH_FIELD(f, prefabs);
    }

    /// The template of the first entry named `name`; nullptr (logged once per name) when there is none.
    const ash::Node* GetPrefab(std::string_view name);
    /// Spawns `prefab` under the trash with a uniform scale of `size`. Returns the instance, or nullptr when
    /// there is no prefab or no level container.
    ash::Node* PlayVfx(const ash::Node* prefab, glm::vec3 position, glm::quat rotation, float size);
    ash::Node* GetNPlayVfx(std::string_view name, glm::vec3 position, glm::quat rotation, float size);
    /// As PlayVfx, then every active particle system of the instance takes `color`'s red, green and blue with
    /// its own start alpha (a half-transparent swirl stays half-transparent).
    ash::Node* PlayVfxWithColor(const ash::Node* prefab, glm::vec3 position, glm::quat rotation, float size,
                                glm::vec4 color);
    static void SetColorMain(ash::ParticleSystem& system, glm::vec4 color);

    /// The possession swirl in the ghost's colour and the untinted ground ring, at `fxPos`.
    void PlayPocessVFX(const ash::Node& fxPos, const AGhost* owner);
    /// The exit puff in the ghost's colour, slightly above `fxPos`.
    void PlayExitVFX(const ash::Node& fxPos, const AGhost* owner);

    /// Cyan for the player's ghost, red for anybody else (a rival, or a ghost already gone).
    glm::vec4 GhostColor(const AGhost* owner) const;
    /// The rotation of the flat effects: -90 degrees about X, so their +Z faces up.
    static glm::quat FlatRotation();

private:
    std::vector<std::string> _missing;
};

}  // namespace Kestrune
