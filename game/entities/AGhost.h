#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/entities/ADamageable.h"
#include "game/entities/PlayerMultiInfo.h"

namespace ash {
class Node;
}

namespace Kestrune {

class ATargetDetector;
class Monster;
class MvtController;
class PlayerMulti;

/// A fighter: weak on its own, it possesses a free monster by touching it and fights through it; thrown
/// out when that body dies, briefly invincible, it must find another before its own hit points run out.
/// While inside, the ghost's object is inactive: it is not drawn, takes no hits and runs no frame work.
class AGhost : public ADamageable {
    ASH_ABSTRACT_COMPONENT(AGhost)
public:
    /// Invincibility of a ghost thrown out of its monster, in seconds.
    static constexpr float EXIT_INVINCIBILITY = 1.f;

    ash::Ref<ash::Node> ghostModel;
    ash::Ref<ATargetDetector> aTargetDetector;
    ash::Ref<MvtController> mvtController;
    ash::Ref<PlayerMulti> playerMulti;

    template <class F>
    static void Reflect(F& f) {
        ADamageable::Reflect(f);
        ASH_FIELD(f, ghostModel);
        ASH_FIELD(f, aTargetDetector);
        ASH_FIELD(f, mvtController);
        ASH_FIELD(f, playerMulti);
    }

    AGhost() = default;
    AGhost(const AGhost& other)
        : ADamageable(other),
          ghostModel(other.ghostModel),
          aTargetDetector(other.aTargetDetector),
          mvtController(other.mvtController),
          playerMulti(other.playerMulti) {}

    Monster* currentMonster() const { return _currentMonster.Get(); }
    const PlayerMultiInfo& MultiInfo() const { return _playerMultiInfo; }

    /// Possesses the monster on `target` or its ancestors when it is possessable and the ghost is free;
    /// otherwise nothing.
    void TryPossessMonster(ash::Node* target);
    virtual void PossessMonster(Monster& monster);
    /// Leaves the current monster (nothing without one): the ghost reappears where the body stands.
    virtual void ExitMonster();

    ash::Event<Monster*>& onMonsterPossessed() { return _onMonsterPossessed; }
    ash::Event<Monster*>& onMonsterExited() { return _onMonsterExited; }

protected:
    /// A random flag and handle, shown on the ghost's own tag.
    void OnStart() override;
    PlayerMultiInfo _playerMultiInfo;

private:
    ash::Ref<Monster> _currentMonster;
    ash::Event<Monster*> _onMonsterPossessed;
    ash::Event<Monster*> _onMonsterExited;
};

}  // namespace Kestrune

#include "game/ai/ATargetDetector.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"
#include "game/entities/PlayerMulti.h"
