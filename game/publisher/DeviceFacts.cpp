/*
 * Collects the machine's description from uname, sysconf and /proc/cpuinfo, once, on the first
 * call to Current. A fact that cannot be read keeps its zero or empty value.
 */
#include "game/publisher/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace Kestrune::GameUtils {
namespace {

// Takes the first line that starts with the name, so a value repeated for each processor comes
// from the first one listed.
std::string CpuInfoValue(const std::string& name) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? "" : line.substr(start);
    }
    return "";
}

DeviceFacts Read() {
    DeviceFacts facts;
    utsname names{};
    if (uname(&names) == 0) {
        facts.model = names.machine;
        facts.osVersion = std::string(names.sysname) + " " + names.release;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Widened before multiplying, since the byte count can exceed 32 bits: 2097152 pages of 4096
    // bytes give 8192 MB.
    if (pages > 0 && pageSize > 0) facts.memoryMb = int32_t((int64_t(pages) * pageSize) / (1024 * 1024));
    facts.processorCount = int32_t(std::thread::hardware_concurrency());
    facts.processorType = CpuInfoValue("model name");
    const std::string mhz = CpuInfoValue("cpu MHz");
    // The fraction is dropped: "2400.125" becomes 2400.
    if (!mhz.empty()) facts.processorMhz = int32_t(std::strtod(mhz.c_str(), nullptr));
    return facts;
}

}  // namespace

const DeviceFacts& DeviceFacts::Current() {
    static const DeviceFacts facts = Read();
    return facts;
}

}  // namespace Kestrune::GameUtils
