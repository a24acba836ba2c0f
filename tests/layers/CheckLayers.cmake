# Fails when a file includes a layer above its own: the engine knows nothing of the game, the shared game
# base knows neither the publisher nor the game's core, the publisher does not know the game's core.
# Run as: cmake -DSOURCE_ROOT=<repository> -P CheckLayers.cmake
if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

# folder|include prefixes it must not use, comma-separated
set(rules
    "engine|game/"
    "game/base|game/core/,game/publisher/,game/entities/,game/combat/,game/ai/,game/progression/,game/ui/,game/hazards/"
    "game/publisher|game/core/,game/entities/,game/combat/,game/ai/,game/progression/,game/ui/,game/hazards/"
    "game/entities|game/hazards/"
    "game/combat|game/hazards/"
    "game/ai|game/hazards/")

set(violations "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 forbidden)
  file(GLOB_RECURSE files "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${target}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${file}")
          string(APPEND violations "  ${shown} includes ${target}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes across the layers (engine < game/base < game/publisher < game/core):\n${violations}")
endif()
message(STATUS "layers: no include reaches upwards")
