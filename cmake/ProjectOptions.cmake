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

# ash_check_headers(<library>): every public header of the library (its folder and sub-folders, except
# detail/, which is private, and sub-folders that are libraries of their own) must compile on its own, with
# only what the library hands to its users. One tiny generated source per header, compiled in an object
# library that is never linked.
function(ash_check_headers library)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(sources)
  foreach(header IN LISTS headers)
    if(header MATCHES "(^|/)detail/")
      continue()
    endif()
    get_filename_component(folder ${header} DIRECTORY)
    set(ownLibrary OFF)
    while(folder)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
        set(ownLibrary ON)
      endif()
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
    if(ownLibrary)
      continue()
    endif()
    file(RELATIVE_PATH included ${ASH_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    string(MAKE_C_IDENTIFIER ${included} stem)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${stem}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${included}\"\n")
    list(APPEND sources ${source})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${library}_headers OBJECT ${sources})
  target_link_libraries(${library}_headers PRIVATE ${library})
  add_dependencies(ash_header_check ${library}_headers)
endfunction()

# ash_library(<name> SOURCES ... DEPS ...): one engine or game library with our options.
function(ash_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ash_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ASH_CHECK_HEADERS)
    ash_check_headers(${name})
  endif()
endfunction()
