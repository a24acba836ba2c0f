#pragma once
// Test components that write every lifecycle call into a shared journal, so tests can assert on order.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace ash::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// Records every handler except the per-frame ones.
class Recorder : public Behaviour {
    ASH_COMPONENT(Recorder)
    std::string label = "r";

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, label);
    }

protected:
    void Log(const std::string& what) { Journal().push_back(label + "." + what); }
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void OnDisable() override { Log("disable"); }
    void OnStart() override { Log("start"); }
    void OnPause(bool paused) override { Log(paused ? "pause" : "resume"); }
    void OnQuit() override { Log("quit"); }
    void OnDestroy() override { Log("destroy"); }
};

/// Also ticks: records per-frame and after-frame calls.
class Ticker : public Recorder {
    ASH_COMPONENT(Ticker)

protected:
    void OnUpdate() override { Log("update"); }
    void OnAfterUpdate() override { Log("after"); }
};

class FixedTicker : public Recorder {
    ASH_COMPONENT(FixedTicker)

protected:
    void OnFixedUpdate() override { Log("fixed"); }
};

class EarlyTicker : public Ticker {
    ASH_COMPONENT(EarlyTicker)
    static constexpr int kExecutionOrder = -20;
};

class LateTicker : public Ticker {
    ASH_COMPONENT(LateTicker)
    static constexpr int kExecutionOrder = 10;
};

inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
}

}  // namespace ash::test
