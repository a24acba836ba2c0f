#pragma once
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/progression/Bonus.h"

namespace Kestrune {

/// Spawns an extra monster at the level's bonus spawn point, as part of the level.
class MonsterBonus : public Bonus {
    ASH_COMPONENT(MonsterBonus)

    ash::Asset<ash::Template> _monsterPrefab;

    template <class F>
    static void Reflect(F& f) {
        Bonus::Reflect(f);
        ASH_FIELD(f, _monsterPrefab);
    }

    void Activate() override;
    void Deactivate() override {}
};

/// A bonus kind that only notes its switching in the log.
class Bear : public Bonus {
    ASH_COMPONENT(Bear)

    void Activate() override;
    void Deactivate() override;
};

/// A bonus kind that only notes its switching in the log.
class Hotdog : public Bonus {
    ASH_COMPONENT(Hotdog)

    void Activate() override;
    void Deactivate() override;
};

}  // namespace Kestrune
