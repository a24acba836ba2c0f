#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/core/AMenu.h"
#include "game/core/Map.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>

namespace Kestrune {

class VfxManager;

/// Where the player is in the loop of the game, and the level built for it. Every real state change is
/// broadcast through onStateChanged before the game does its own work for the new state: switching menus,
/// building the next level on Home, reporting the level start and finish to the publisher root, advancing
/// the stored level number on Win.
class Game : public VXBehaviour {
    ASH_COMPONENT(Game)

    enum class States : int32_t { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

    // Authored references.
    ash::Ref<AMenu> menuHome;
    ash::Ref<AMenu> menuGame;
    ash::Ref<AMenu> menuLose;
    ash::Ref<AMenu> menuWin;
    ash::Ref<AMenu> menuMonster;
    /// Parent of every short-lived object of a level (projectiles, effects, abandoned monsters); emptied
    /// when the next level is built.
    ash::Ref<ash::Node> trash;
    /// The effects catalogue.
    ash::Ref<VfxManager> vfxManager;

    States state() const { return _state; }
    /// Ignored when `value` is the current state. Otherwise stores it, raises onStateChanged (listeners see
    /// the new state and the old menus) and then runs the state's own work.
    void SetState(States value);
    /// Raised with the new state on every real change.
    ash::Event<States>& onStateChanged() { return _onStateChanged; }

    /// The level instance currently built, or none.
    ash::Ref<Map> map() const { return _map; }
    void SetMap(ash::Ref<Map> value) { _map = value; }
    /// Whether the current level came from the boss catalogue (written by the catalogue when it chooses).
    bool IsBossMap() const { return _isBossMap; }
    void SetIsBossMap(bool value) { _isBossMap = value; }

    /// Empties the trash and the current level, then builds the catalogue's next level under this node.
    void Reset();
    /// Destroys (at the end of the frame) everything under `trash` and the current level.
    void ClearTrash();
    void HideAllMenus();
    /// Playing -> Win; ignored in any other state.
    void Win();
    /// Playing -> Lose; ignored in any other state.
    void Lose();

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, menuHome);
        ASH_FIELD(f, menuGame);
        ASH_FIELD(f, menuLose);
        ASH_FIELD(f, menuWin);
        ASH_FIELD(f, menuMonster);
        ASH_FIELD(f, trash);
        ASH_FIELD(f, vfxManager);
    }

protected:
    void OnStart() override;

private:
    void EnterHome();
    void EnterPlaying();
    void EnterLose();
    void EnterWin();
    static void Show(const ash::Ref<AMenu>& menu);
    void PlayEffect(const char* name);

    States _state = States::None;
    ash::Event<States> _onStateChanged;
    ash::Ref<Map> _map;
    bool _isBossMap = false;
};

}  // namespace Kestrune

#include "game/entities/VfxManager.h"
