// Material assets as JSON text.
#include "engine/render/MaterialFile.h"
#include "tests/fuzz/FuzzSupport.h"

// Hands each input to ParseMaterial as text and drops the result, so only a failure inside the
// parser shows.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)ash::ParseMaterial(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
