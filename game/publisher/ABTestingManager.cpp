/*
 * Draws one variant name for the player, stores it through the data manager and answers later
 * questions from it. The first GetPlayerSample call runs GenerateSample, which draws only when
 * nothing is stored yet, then reads the name back and caches it in _sample. IsPlayerSample keeps a
 * second cache of its answers by name. Configuration and storage are both reached through the root
 * VXManager, and the methods fall back to neutral values when it is missing.
 */
#include "game/publisher/ABTestingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>

namespace Kestrune::GameUtils {
namespace {

// For blank text the forward search stops at the end and the reverse one at the beginning, so
// begin < end fails and the result is empty. The lambda takes unsigned char because std::isspace
// is undefined for negative values.
std::string Trim(const std::string& text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    auto end = std::find_if_not(text.rbegin(), text.rend(), space).base();
    return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

void ABTestingManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetAbTestingManager(this);
}

void ABTestingManager::OnStart() {
    const VXManager* root = VXMANAGER().Get();
    // Fetched whether or not logging is on, so the draw has happened by this point at the latest.
    const std::string sample = GetPlayerSample();
    if (root && root->vxConfig.ABDebugLog) ASH_LOG_INFO("GameUtils", "[AB Testing] : {}", sample);
}

int ABTestingManager::Version() const {
    const VXManager* root = VXMANAGER().Get();
    return root ? root->vxConfig.ABVersion : 1;
}

std::string ABTestingManager::GetPlayerSample() {
    if (_sample) return *_sample;
    GenerateSample();
    _sample = GetSample();
    const VXManager* root = VXMANAGER().Get();
    // The forced name replaces only the cached copy. The stored draw stays as it was and applies
    // again in a run without a forced name.
    if (root && root->IsTestBuild() && !root->vxConfig.ABForcedSample.empty())
        _sample = ConvertSample(root->vxConfig.ABForcedSample, false);
    return *_sample;
}

void ABTestingManager::GenerateSample() {
    if (IsSample()) return;
    const std::vector<std::string> samples = GetABSamples();
    if (samples.empty()) {
        SetSample(std::string());
        return;
    }
    const float r = GetRandom().Value();
    const size_t n = samples.size();
    // r may be exactly 1: the last variant takes it rather than leaving the player outside the test.
    size_t chosen = n - 1;
    // Splits 0 to 1 into n equal parts. With three samples the upper bounds are 1/3, 2/3 and 1, so
    // r = 0.5 fails the first test and takes index 1.
    for (size_t i = 0; i < n; ++i) {
        if (r < float(i + 1) / float(n)) {
            chosen = i;
            break;
        }
    }
    SetSample(samples[chosen]);
}

bool ABTestingManager::IsPlayerSample(const std::string& a) {
    // The cached answers are not cleared when SetSample stores another name, so they hold as long
    // as this object lives.
    if (auto it = _results.find(a); it != _results.end()) return it->second;
    const bool result = GetPlayerSample() == ConvertSample(a, false);
    _results[a] = result;
    return result;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& a) {
    const std::string sample = GetPlayerSample();
    const std::string prefix = std::to_string(Version()) + "-";
    // rfind with position 0 can match only at the very start. A name stored as "1-a" therefore
    // fails once the version is 2, while `a` may match anywhere, the prefix included.
    return sample.rfind(prefix, 0) == 0 && sample.find(a) != std::string::npos;
}

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
    const std::string trimmed = Trim(sample);
    return allVersion ? trimmed : std::to_string(Version()) + "-" + trimmed;
}

std::vector<std::string> ABTestingManager::GetABSamples() const {
    std::vector<std::string> out;
    const VXManager* root = VXMANAGER().Get();
    // Without variants "control" is left out too; GenerateSample takes the empty list as no test.
    if (!root || root->vxConfig.ABSamples.empty()) return out;
    out.push_back(ConvertSample("control"));
    for (const std::string& variant : root->vxConfig.ABSamples) out.push_back(ConvertSample(variant));
    return out;
}

float ABTestingManager::GetABPercent() const {
    const size_t n = GetABSamples().size();
    // A fraction rather than a percentage: two variants plus "control" give 1/3.
    return n == 0 ? 0.f : 1.f / float(n);
}

bool ABTestingManager::ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test) {
    return std::find(abSamples.begin(), abSamples.end(), test) != abSamples.end();
}

std::string ABTestingManager::GetSample() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    return data ? data->GetPlayerSample() : std::string();
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    VXManager* root = VXMANAGER().Get();
    VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    if (!data) return;
    if (sample) {
        data->SetPlayerSample(*sample);
    } else {
        data->DeletePlayerSample();
    }
}

bool ABTestingManager::IsSample() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    return data && data->HasPlayerSample();
}

}  // namespace Kestrune::GameUtils
