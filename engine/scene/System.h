#pragma once
namespace ash {

class Scene;

/// An engine facility that takes part in the frame (physics, tweens, audio, camera rig, rendering).
/// Systems belong to a scene and run in ascending Order() within each phase.
class System {
public:
    virtual ~System() = default;
    virtual int Order() const { return 0; }
    /// After the fixed-step handlers of one step: advance by dt seconds of game time.
    virtual void FixedStep(Scene&, float /*dt*/) {}
    /// After each fixed step: deliver contacts to components.
    virtual void DeliverContacts(Scene&) {}
    /// After the per-frame handlers, before routines resume.
    virtual void Update(Scene&) {}
    /// After the after-frame handlers, before end-of-frame destruction.
    virtual void AfterUpdate(Scene&) {}
    /// Last in the frame, after destruction. Only called when the application renders.
    virtual void Render(Scene&) {}
};

}  // namespace ash
