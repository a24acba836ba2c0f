#pragma once
#include "game/publisher/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::GameUtils {

/// Assigns the player once per installation, uniformly at random, to one variant of the configured A/B
/// test ("control" included) and remembers it. Sample names carry the configuration's version prefix
/// ("1-control", "1-a").
class ABTestingManager : public BaseManager {
    ASH_COMPONENT(ABTestingManager)

    static constexpr int kExecutionOrder = -15;
    static constexpr const char* PLAYER_SAMPLE = "VX_PLAYER_SAMPLE";

    /// The player's sample; "" when no test was configured at the first draw.
    std::string GetPlayerSample();
    /// Whether the player's sample is ConvertSample(a); cached per `a` for the run.
    bool IsPlayerSample(const std::string& a);
    /// Whether the sample starts with the version prefix and contains `a`.
    bool IsPlayerSampleContains(const std::string& a);
    /// `sample` trimmed and, unless `allVersion`, prefixed with the version and "-".
    std::string ConvertSample(const std::string& sample, bool allVersion = false) const;
    /// "control" then the configured variants, converted; empty when no variant is configured.
    std::vector<std::string> GetABSamples() const;
    float GetABPercent() const;
    static bool ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test);

    std::string GetSample() const;
    /// An empty optional deletes the stored sample.
    void SetSample(const std::optional<std::string>& sample);
    bool IsSample() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void GenerateSample();
    int Version() const;

    std::map<std::string, bool> _results;
    std::optional<std::string> _sample;
};

}  // namespace Kestrune::GameUtils
