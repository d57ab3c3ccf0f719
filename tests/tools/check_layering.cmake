# The layers' rules, read from the sources: engine/ includes none of game/, platform/ and app/,
# and starts no process; game/ includes neither platform/ nor app/, platform/ neither game/ nor
# app/; and inside game/ two folders include each other only where the game's rules make them
# read each other:
#   match <-> control    the ball reads the players' movement flags, the players the ball
#   match <-> ai         the same for the computer's players
#   ai <-> setpieces     set pieces hand over to and from the computer's players
#   ads <-> diag         the older facade reports its test ads in the log window, and the
#                        window shows the facade's network settings
# Run as: cmake -DSOURCE_DIR=<the repository> -P check_layering.cmake
cmake_minimum_required(VERSION 3.20)
set(allowed_pairs "ads<->diag" "ai<->match" "ai<->setpieces" "control<->match")

set(faults "")
file(GLOB_RECURSE engine_sources ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp)
file(GLOB_RECURSE game_sources ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
file(GLOB_RECURSE platform_sources ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)

# Adds to `faults` each include of one of `layers` (as "game|app") by the files given.
function(forbid_includes layers)
  foreach(file ${ARGN})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    file(STRINGS ${file} lines REGEX "^#include \"(${layers})/")
    foreach(line ${lines})
      string(APPEND faults "${name}: ${line}\n")
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()
forbid_includes("game|platform|app" ${engine_sources})
forbid_includes("platform|app" ${game_sources})
forbid_includes("game|app" ${platform_sources})

# A call that would start a program, or a desktop program named in the engine.
foreach(file ${engine_sources})
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX
    "(^|[^A-Za-z0-9_.>])(fork|vfork|exec[lv]p?e?|posix_spawnp?|popen|system)[ \t]*\\(|xdg-open|notify-send")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND faults "${name}: starts a process: ${line}\n")
  endforeach()
endforeach()

set(folders "")
foreach(file ${game_sources})
  file(RELATIVE_PATH name ${SOURCE_DIR}/game ${file})
  # The folder the file is in; none for the files of game/ itself, which install the game.
  string(REGEX REPLACE "/.*" "" from "${name}")
  file(STRINGS ${file} lines REGEX "^#include \"game/")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"game/([^/\"]+)/.*" "\\1" to "${line}")
    if(NOT from STREQUAL name AND NOT to STREQUAL from AND NOT line STREQUAL to)
      list(APPEND includes_${from} ${to})
      list(APPEND folders ${from})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
foreach(a ${folders})
  list(REMOVE_DUPLICATES includes_${a})
  foreach(b ${includes_${a}})
    if(a STRLESS b AND a IN_LIST includes_${b})
      if(NOT "${a}<->${b}" IN_LIST allowed_pairs)
        string(APPEND faults "game/${a} and game/${b} include each other\n")
      endif()
      message(STATUS "game/${a} <-> game/${b}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The layers' rules are broken:\n${faults}")
endif()
