#pragma once
#include <cstdint>

namespace Kestrune::GameUtils {

/// The publisher layer's diagnostic families, switched on by the configuration (always off in store builds).
enum class VXLogCategories : uint32_t {
    None = 0,
    GUResourceLoad = 1,    ///< resource loading
    GURequests = 2,        ///< HTTP requests to the games server
    MediationVerbose = 4,  ///< verbose logging of the ad-mediation SDK
};

constexpr VXLogCategories operator|(VXLogCategories a, VXLogCategories b) {
    return VXLogCategories(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(VXLogCategories set, VXLogCategories flag) { return (uint32_t(set) & uint32_t(flag)) != 0; }

}  // namespace Kestrune::GameUtils
