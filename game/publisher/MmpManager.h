#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/publisher/BaseManager.h"

#include <string>
#include <vector>

namespace Kestrune::GameUtils {

class AttributionConnector;

/// One attribution service connector.
class MmpBaseManager : public BaseManager {
public:
    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SetConsent(bool /*consent*/) {}
};

/// Fans attribution events out to the active attribution services. Initialised by the ad layer once the
/// mediation SDK is up; OnMmpsInit is raised at the end of Init. With no active service every call does
/// nothing.
class MmpManager : public BaseManager {
    ASH_COMPONENT(MmpManager)

    static constexpr int kExecutionOrder = -15;

    ash::Event<> OnMmpsInit;

    /// Adds an active service (the configured connectors register here).
    void AddService(ash::Ref<MmpBaseManager> service);
    /// The attribution connector, active or not: its record goes into every session.
    ash::Ref<AttributionConnector> attributionConnector() const { return _attributionConnector; }
    void SetAttributionConnector(ash::Ref<AttributionConnector> connector) { _attributionConnector = connector; }

    void Init();
    bool IsInitialised() const { return _initialised; }
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);

protected:
    void OnCreate() override;

private:
    std::vector<ash::Ref<MmpBaseManager>> _mmps;
    ash::Ref<AttributionConnector> _attributionConnector;
    bool _initialised = false;
};

}  // namespace Kestrune::GameUtils
