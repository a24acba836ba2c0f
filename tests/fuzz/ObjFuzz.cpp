// Wavefront OBJ text as authored meshes.
#include "engine/render/ObjLoader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ash::ObjResult result = ash::ParseObj(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.obj");
    // Either a mesh or a reason, never both or neither.
    if (result.mesh.has_value() == !result.error.empty()) std::abort();
    return 0;
}
