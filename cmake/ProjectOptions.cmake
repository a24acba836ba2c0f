# Compile options shared by every target of ours (never applied to third-party code).
add_library(ash_options INTERFACE)
target_compile_options(ash_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(ASH_WERROR)
  target_compile_options(ash_options INTERFACE -Werror)
endif()
target_compile_definitions(ash_options INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_RADIANS)
target_include_directories(ash_options INTERFACE ${CMAKE_SOURCE_DIR})
if(ASH_SANITIZE)
  target_compile_options(ash_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ash_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz build instruments every library of ours for coverage and both sanitizers; only the harnesses
# link the fuzzer's driver. UBSan's function check trips on calls through cast function pointers that the
# code base makes on purpose (type-erased callbacks), so it is left out.
if(ASH_FUZZ)
  set(ASH_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  target_compile_options(ash_options INTERFACE -fsanitize=fuzzer-no-link ${ASH_FUZZ_FLAGS})
  target_link_options(ash_options INTERFACE ${ASH_FUZZ_FLAGS})
endif()

# ash_library(<name> SOURCES ... DEPS ...): one engine or game library with our options.
function(ash_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ash_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
