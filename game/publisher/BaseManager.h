#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Kestrune::GameUtils {

class VXManager;

/// Base of the publisher layer's managers: access to the publisher root, and the quit/destroy contract of
/// the game's component base (clean-up in OnDestroyNotQuitting, skipped while the application quits).
class BaseManager : public ash::Behaviour {
public:
    /// The publisher root, set by the root's creation handler.
    static ash::Ref<VXManager> VXMANAGER;
    /// The cross-promotion box (an Ads), when one exists.
    static ash::Ref<BaseManager> CROSSPROMO;

    bool isQuitting = false;

    ash::Ref<VXManager> vxManager() const { return VXMANAGER; }

protected:
    /// The root this manager belongs to, or nullptr when it does not sit on the live root's object tree (a
    /// duplicate root being removed): such a manager neither registers nor starts its work.
    VXManager* OwningRoot() const;

    void OnQuit() override { isQuitting = true; }
    void OnDestroy() override {
        if (!isQuitting) OnDestroyNotQuitting();
    }
    virtual void OnDestroyNotQuitting() {}
};

}  // namespace Kestrune::GameUtils
