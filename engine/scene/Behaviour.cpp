/*
 * Gives a component timed work and calls by method name, both built on the scene's routines.
 * RunAfter and CallLater wrap their work in small coroutines that the scene runs on behalf of this
 * component. CallLater adds a tag made from the method name, by which CancelCalls and
 * IsCallPending find the routine again.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>

namespace ash {
namespace {

// Routine tags of method invocations carry a prefix so they never clash with a routine's own tag.
std::string callTag(std::string_view method) { return "call:" + std::string(method); }

// Parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle after the first wait.
Routine delayedCall(float delay, bool realTime, std::function<void()> fn) {
    if (realTime) {
        co_await WaitSecondsRealtime{delay};
    } else {
        co_await WaitSeconds{delay};
    }
    fn();
}

// With delay 2 and rate 0.5 the calls are due at 2, 2.5 and 3 seconds; a rate of zero or less
// gives a single call.
Routine repeatedCall(Behaviour* self, std::string method, float delay, float repeatRate) {
    co_await WaitSeconds{delay};
    for (;;) {
        self->CallMethod(method);
        if (repeatRate <= 0.f) co_return;
        co_await WaitSeconds{repeatRate};
    }
}

}  // namespace

// Both getters need a scene, unlike the routine methods below, which do nothing without one.
const Time& Behaviour::GetTime() const { return GetScene()->GetTime(); }
Random& Behaviour::GetRandom() const { return GetScene()->GetRandom(); }

void Behaviour::StartRoutine(Routine routine) {
    if (Scene* scene = GetScene()) scene->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    if (Scene* scene = GetScene()) scene->StopRoutines(*this);
}

// Started without a call tag, so CancelCalls does not reach it.
void Behaviour::RunAfter(float delay, std::function<void()> fn, bool realTime) {
    StartRoutine(delayedCall(delay, realTime, std::move(fn)));
}

void Behaviour::CallLater(std::string_view method, float delay, float repeatRate) {
    Scene* scene = GetScene();
    if (!scene) return;
    // Checked now, so that a misspelled name is logged where it is requested and not after the
    // delay.
    if (!Type().FindMethod(method)) {
        ASH_LOG_ERROR("scene", "'{}' on '{}' has no method '{}' to call later", Type().name, GetNode().Name(), method);
        return;
    }
    // The routine holds a raw pointer: it only runs while this component lives (the scheduler checks).
    scene->StartRoutine(*this, repeatedCall(this, std::string(method), delay, repeatRate), callTag(method));
}

void Behaviour::CancelCalls(std::string_view method) {
    Scene* scene = GetScene();
    if (!scene) return;
    if (method.empty()) {
        // Only the invocations: the component's other routines keep running.
        for (const auto& m : Type().methods) scene->StopRoutines(*this, callTag(m.name));
    } else {
        scene->StopRoutines(*this, callTag(method));
    }
}

bool Behaviour::IsCallPending(std::string_view method) const {
    Scene* scene = GetScene();
    return scene && scene->HasRoutine(*this, callTag(method));
}

// Looks the method up on the component's runtime type; returns false, after logging, if there is
// none.
bool Behaviour::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodInfo* info = Type().FindMethod(method);
    if (!info) {
        ASH_LOG_ERROR("scene", "'{}' on '{}' has no method '{}'", Type().name, GetNode().Name(), method);
        return false;
    }
    info->call(Type().self(this), arg);
    return true;
}

}  // namespace ash
