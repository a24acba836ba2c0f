# cmake -DSOURCE=<repo> -DOUT=<seeds folder> -P MakeSeeds.cmake
# Seed corpora from the repository's own files, rebuilt at each build: nothing here is kept in git twice.
function(seed_copy harness)
  file(MAKE_DIRECTORY ${OUT}/${harness})
  foreach(pattern IN LISTS ARGN)
    file(GLOB_RECURSE files ${SOURCE}/${pattern})
    foreach(f IN LISTS files)
      file(RELATIVE_PATH rel ${SOURCE} ${f})
      string(REPLACE "/" "_" flat ${rel})
      configure_file(${f} ${OUT}/${harness}/${flat} COPYONLY)
    endforeach()
  endforeach()
endfunction()

seed_copy(json "resources/*.json")
# The record the json harness reads, with every kind of member it has.
file(WRITE ${OUT}/json/record.json [=[{"monsters":[{"id":1,"level":0,"isUnlocked":true,"xp":0.0},{"id":2,"level":3,"isUnlocked":false,"xp":12.5}],"counters":{"COINS":250,"RANK":-1},"series":{"hp":[0.5,1e10,-0.0]},"name":"Kes","small":[1,null,255],"mode":1,"big":18446744073709551615,"nested":[[{"id":7}],[]]}]=])
seed_copy(config "resources/VXConfigData.json")

# The progression harness reads a leading byte that picks the table (its value modulo 6, in the harness's
# order of tables): the digits 0 to 5 pick them in turn.
file(MAKE_DIRECTORY ${OUT}/progression)
set(table 0)
foreach(name CoinRewards ChestRewards Bonuses Ranks Challenges Skins)
  file(READ ${SOURCE}/resources/Progression/${name}.json text)
  file(WRITE ${OUT}/progression/${name}.json "${table}${text}")
  math(EXPR table "${table} + 1")
endforeach()
seed_copy(session "tests/server/data/*.json")
seed_copy(obj "resources/*.obj")
seed_copy(material "resources/Materials/*.json")
seed_copy(wav "resources/Sounds/Effects/*.wav")
seed_copy(vorbis "tests/engine/audio/data/*.ogg")

# The template harness reads a leading byte: even for a level, odd for the scene. A hazard template given
# as a level is a level of that one hazard.
file(MAKE_DIRECTORY ${OUT}/template)
foreach(pattern "resources/Maps/*.json" "resources/BossMaps/*.json" "resources/Hazards/*.json" "resources/Scenes/*.json")
  file(GLOB files ${SOURCE}/${pattern})
  foreach(f IN LISTS files)
    file(READ ${f} text)
    file(RELATIVE_PATH rel ${SOURCE} ${f})
    string(REPLACE "/" "_" flat ${rel})
    if(pattern MATCHES "Scenes")
      file(WRITE ${OUT}/template/${flat} "1${text}")
    else()
      file(WRITE ${OUT}/template/${flat} "0${text}")
    endif()
  endforeach()
endforeach()
