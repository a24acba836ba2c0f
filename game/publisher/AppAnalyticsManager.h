#pragma once
#include "game/publisher/BaseManager.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Kestrune::GameUtils {

/// The app-analytics service: named events. On the desktop it stands in for the platform's analytics SDK:
/// the events are logged and the most recent ones kept in memory (headless runs and tests read them).
class AppAnalyticsManager : public BaseManager {
    ASH_COMPONENT(AppAnalyticsManager)

    static constexpr int kExecutionOrder = -15;
    static constexpr size_t MAX_KEPT_EVENTS = 256;

    /// One named event parameter: text or number.
    using Parameter = std::pair<std::string, std::variant<std::string, double>>;

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    /// The parameters of the latest `name` event logged with parameters, or nullptr.
    const std::vector<Parameter>* LastParameters(const std::string& name) const;
    /// The latest events, oldest first (at most MAX_KEPT_EVENTS).
    const std::deque<std::string>& LoggedEvents() const { return _events; }
    /// How many times `name` was logged among the kept events.
    size_t CountLogged(const std::string& name) const;

    /// Collection starts once the SDK's dependency check completed, whatever its result.
    bool IsCollectionEnabled() const { return _collectionEnabled; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::deque<std::string> _events;
    bool _collectionEnabled = false;
    std::map<std::string, std::vector<Parameter>> _lastParameters;
};

}  // namespace Kestrune::GameUtils
