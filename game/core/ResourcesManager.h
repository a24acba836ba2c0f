#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "game/base/AResourcesManager.h"
#include "game/core/Skill.h"

#include <memory>
#include <vector>

namespace Kestrune {


/// The level catalogue: which numbered template the next level is built from, loaded on first use and kept.
/// The choice is remembered until the level is won, so a lost level is rebuilt unchanged. Also serves the
/// win screen's list of unlockable skills.
class ResourcesManager : public AResourcesManager {
    ASH_COMPONENT(ResourcesManager)

    /// A level template: instantiate TemplateRoot(map) to build the level.
    using MapTemplate = std::shared_ptr<const ash::Template>;

    static constexpr const char* PATH_MAP = "Maps/";
    static constexpr const char* PATH_BOSS_MAP = "BossMaps/";
    static constexpr int BOSS_MAP_INTERVAL = 4;

    /// Lowest index a random choice may take once a series is exhausted (keeps the introductory levels out).
    int ignoreFirstMapRandom = 0;
    /// In unlocking order.
    std::vector<ash::Ref<Skill>> unlockableSkills;
    /// Copy of the stored skill index.
    int currentUnlockingIndex = 0;
    /// The most templates one series holds. A larger authored count is reported and replaced by the count
    /// of templates found, so a mistyped count cannot ask for gigabytes.
    static constexpr int MAX_SERIES_TEMPLATES = 1000;
    /// Templates Map0..Map(numberMaps - 1) under PATH_MAP; 0 or less counts the consecutive templates found
    /// (at most MAX_SERIES_TEMPLATES).
    int numberMaps = 0;
    /// The same for PATH_BOSS_MAP.
    int numberBossMaps = 0;

    static const ash::Node* TemplateRoot(const MapTemplate& map) { return map ? &map->Root() : nullptr; }

    /// The template of the level to build next: the remembered one while it is set; otherwise the normal or
    /// boss template that the stored level and boss level select (random beyond the authored series), which
    /// it remembers and marks on the game (IsBossMap).
    MapTemplate GetMap();
    const MapTemplate& mapLast() const { return _mapLast; }
    /// The game clears it on every win, so the next GetMap chooses afresh.
    void SetMapLast(MapTemplate map) { _mapLast = std::move(map); }

    /// The cached normal (boss) template at `num` modulo the series length, loaded on first use; nullptr
    /// when it is missing from the resources.
    MapTemplate _GetMap(int num);
    MapTemplate _GetBossMap(int num);

    /// The skill being unlocked, or none once every skill is.
    ash::Ref<Skill> GetSkillToload() const;
    /// currentUnlockingIndex := the stored skill index.
    void SetupUnlockSkillIndex();

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, ignoreFirstMapRandom);
        ASH_FIELD(f, unlockableSkills);
        ASH_FIELD(f, numberMaps);
        ASH_FIELD(f, numberBossMaps);
    }

protected:
    void OnCreate() override;

private:
    int CountTemplates(const std::string& folder) const;
    int ClampedRandomStart(int count) const;
    MapTemplate Cached(std::vector<MapTemplate>& cache, const std::string& folder, int num);

    MapTemplate _mapLast;
    std::vector<MapTemplate> _maps;
    std::vector<MapTemplate> _bossmaps;
};

}  // namespace Kestrune
