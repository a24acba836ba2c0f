#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/base/GameContext.h"

namespace Kestrune::GameUtils {

class VXManager;

/// Base of the publisher layer's managers: access to the session's publisher root and device facilities,
/// and the quit/destroy contract of the game's component base (clean-up in OnDestroyNotQuitting, skipped
/// while the application quits).
class BaseManager : public ash::Behaviour {
public:
    BaseManager() = default;
    /// Clones start not quitting and find their own scene's context.
    BaseManager(const BaseManager& other) : ash::Behaviour(other) {}

    bool isQuitting = false;

    /// The publisher root of this manager's session, set by the root's creation handler.
    ash::Ref<VXManager> VXMANAGER() const;
    ash::Ref<VXManager> vxManager() const { return VXMANAGER(); }
    /// The session's cross-promotion box (an Ads), when one exists.
    ash::Ref<BaseManager> CROSSPROMO() const;
    void SetCrossPromo(ash::Ref<BaseManager> box);

    /// The context of this manager's scene (created on first use); nullptr outside a scene.
    GameContext* Context() const;
    /// The session's device facilities. Asserts outside a scene.
    GamePlatform& Platform() const;

protected:
    /// The root this manager belongs to, or nullptr when it does not sit on the live root's object tree (a
    /// duplicate root being removed): such a manager neither registers nor starts its work.
    VXManager* OwningRoot() const;

    void OnQuit() override { isQuitting = true; }
    void OnDestroy() override {
        if (!isQuitting) OnDestroyNotQuitting();
    }
    virtual void OnDestroyNotQuitting() {}

private:
    mutable GameContext* _context = nullptr;
};

}  // namespace Kestrune::GameUtils
