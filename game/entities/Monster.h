#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/entities/ADamageable.h"
#include "game/ui/HubSO.h"

#include <cstdint>
#include <vector>

namespace ash {
class Animator;
class Node;
class Outline;
}  // namespace ash

namespace Kestrune {

class AGhost;
class ATargetDetector;
class ComeToLife;
class HpBar;
class MvtController;
class PlayerMulti;

/// A body a ghost can take over. It stands grey, slowed and harmless on the "Possessable" layer until a
/// ghost flies into it; possessed, it regains its colours, shows its outline, bar and its ghost's name tag,
/// and fights. When its ghost leaves it (the body died, or the player left it) it greys out for good, is
/// parked with the level's short-lived objects and sinks through the ground. Each monster is possessed at
/// most once in its life.
class Monster : public ADamageable {
    ASH_COMPONENT(Monster)

    enum class MonsterState : int32_t { None = 0, Inanimate = 1, Possessed = 2 };

    static constexpr float GREY_DELAY = 0.1f;
    static constexpr float INANIMATE_ANIMATOR_SPEED = 0.1f;
    static constexpr const char* POSSESSABLE_LAYER = "Possessable";
    static constexpr const char* MONSTERS_LAYER = "Monsters";

    ash::Ref<MvtController> mvtController;
    /// Roster id; also names the monster's voice ("Monster" + ID).
    int32_t ID = 0;
    ash::Ref<ComeToLife> comeToLife;
    /// Where possession effects play.
    ash::Ref<ash::Node> fxPos;
    ash::Ref<ash::Animator> monsterAnimator;
    ash::Ref<ash::Outline> highlighter;
    /// Marker over an inanimate monster that can be taken.
    ash::Ref<ash::Node> indicator;
    /// The health bar's object, shown while possessed.
    ash::Ref<ash::Node> hpBar;
    /// Colours and pictures of the in-play monster panel.
    ash::Asset<HubSO> hub;
    std::vector<ash::Ref<ash::Node>> jetsVfx;
    ash::Ref<ATargetDetector> aTargetDetector;
    /// The two ability slots: the nodes the combat layer's ability holders sit on.
    ash::Ref<ash::Node> primaryAbility;
    ash::Ref<ash::Node> secondAbility;
    /// Origin of projectiles and beams.
    ash::Ref<ash::Node> monsterFirePoint;
    ash::Asset<ash::Template> evolvedMonsterPrefab;
    ash::Ref<PlayerMulti> playerMulti;

    template <class F>
    static void Reflect(F& f) {
        ADamageable::Reflect(f);
        ASH_FIELD(f, mvtController);
        ASH_FIELD(f, ID);
        ASH_FIELD(f, comeToLife);
        ASH_FIELD(f, fxPos);
        ASH_FIELD(f, monsterAnimator);
        ASH_FIELD(f, highlighter);
        ASH_FIELD(f, indicator);
        ASH_FIELD(f, hpBar);
        ASH_FIELD(f, hub);
        ASH_FIELD(f, jetsVfx);
        ASH_FIELD(f, aTargetDetector);
        ASH_FIELD(f, primaryAbility);
        ASH_FIELD(f, secondAbility);
        ASH_FIELD(f, monsterFirePoint);
        ASH_FIELD(f, evolvedMonsterPrefab);
        ASH_FIELD(f, playerMulti);
    }

    MonsterState monsterState() const { return _monsterState; }
    void SetMonsterState(MonsterState value);
    /// The ghost that possessed this monster; set once, never cleared.
    AGhost* myGhost() const { return _myGhost.Get(); }
    bool WasPossessed() const { return _wasPossessed; }

    /// Free (never possessed) and alive.
    bool IsPossessable() const;
    void OnMonsterPossessed(AGhost& owner);
    void OnMonsterLeave();
    /// Falls through the ground with its colliders off, so nothing touches it any more.
    void SinkBody();
    /// The rivals' outline colours.
    void SetOutlineColor();
    void Heal(float healAmount, bool allowOverHeal) override;

    /// Where possession effects play: `fxPos`, or the monster itself.
    const ash::Node& FxNode() const;
    /// The health bar (the HpBar on `hpBar`) shows the hit points.
    void UpdateBar();
    float BarFill() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void _TakeDamage(float damage) override;

private:
    void SetLayerOfBody(const char* layerName);

    MonsterState _monsterState = MonsterState::None;
    ash::Ref<HpBar> _bar;
    ash::Ref<AGhost> _myGhost;
    bool _wasPossessed = false;
    bool _rivalOutline = false;
};

}  // namespace Kestrune

#include "engine/anim/Animator.h"
#include "game/ui/HpBar.h"
#include "engine/render/Outline.h"
#include "game/ai/ATargetDetector.h"
#include "game/entities/AGhost.h"
#include "game/entities/ComeToLife.h"
#include "game/entities/MvtController.h"
#include "game/entities/PlayerMulti.h"
