#pragma once
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/entities/AGhost.h"

namespace Kestrune {

/// The player's ghost. It possesses whatever possessable monster its detector reports, makes its monster
/// half as strong again, carries the tag "You" with the device language's flag, and its death loses the
/// level (the player listens). It can evolve its monster into the evolved form after a rewarded video.
class PlayerGhost : public AGhost {
    ASH_COMPONENT(PlayerGhost)

    static constexpr float HPS_FACTOR = 1.5f;
    static constexpr float EVOLVE_HEIGHT = 1.f;
    static constexpr float EVOLVE_POSSESS_DELAY = 0.5f;
    static constexpr float EXPLOSION_SIZE = 6.f;
    static constexpr const char* OWN_PSEUDO = "You";
    static constexpr const char* EVOLVE_NOT_SETUP = "WARNING: EVOLVED MONSTER IS NOT SETUP !!!";

    /// Effect played where the evolved form appears.
    ash::Asset<ash::Template> _fxEvolve;

    template <class F>
    static void Reflect(F& f) {
        AGhost::Reflect(f);
        ASH_FIELD(f, _fxEvolve);
    }

    void PossessMonster(Monster& monster) override;
    void Kill() override;
    /// The evolve button: a rewarded video, then on success the current monster's stored form becomes the
    /// evolved one and the ghost moves into it. A refused or failed video changes nothing.
    void RequestEvolve();
    /// Replaces the current monster by its evolved form (after the video succeeded).
    void Evolve();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
};

}  // namespace Kestrune
