#pragma once
#include <cstdint>
#include <string>

namespace Kestrune::GameUtils {

/// The device as the operating system describes it, for the analytics document.
struct DeviceFacts {
    std::string model;
    std::string osVersion;
    int32_t memoryMb = 0;
    int32_t processorCount = 0;
    int32_t processorMhz = 0;
    std::string processorType;

    /// Read once per run: none of it changes while the game runs.
    static const DeviceFacts& Current();
};

}  // namespace Kestrune::GameUtils
