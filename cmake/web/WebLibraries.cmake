# The web build's libraries, under the names that the desktop build's find_package gives them, so
# that engine/, game/ and platform/gl link the same names in both builds. Debian builds Bullet,
# pugixml, SQLite and Dear ImGui only for the desktop: their Debian source packages are fetched into a cache folder of the
# web build (debian-sources.sh) and compiled here with emcc. nlohmann-json and stb are the headers
# of their Debian packages, seen through a folder of their own, so that emcc never reads the rest
# of /usr/include, which belongs to the desktop's C library.
enable_language(C)

set(SEVENS_WEB_SOURCES "${CMAKE_BINARY_DIR}/debian-sources" CACHE PATH
  "Where the Debian source packages of the web build's libraries are kept between builds")
execute_process(
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/debian-sources.sh" "${SEVENS_WEB_SOURCES}"
          bullet pugixml sqlite3 imgui
  RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
  message(FATAL_ERROR "cannot fetch the Debian source packages of the web build's libraries")
endif()

# The unpacked tree of a source package in the cache.
function(sevens_debian_source variable package)
  file(GLOB trees LIST_DIRECTORIES true "${SEVENS_WEB_SOURCES}/${package}/${package}-*")
  list(FILTER trees EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
  list(LENGTH trees count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one unpacked ${package} in ${SEVENS_WEB_SOURCES}, found ${count}")
  endif()
  set(${variable} "${trees}" PARENT_SCOPE)
endfunction()

# Third-party code is compiled as its authors wrote it: its warnings are not ours to fix.
set(sevens_third_party_options -w)

# Bullet in single precision, as Debian's libbullet: its three unity files, with the definition
# Debian's build gives them.
sevens_debian_source(bullet bullet)
add_library(sevens_web_bullet STATIC ${bullet}/src/btLinearMathAll.cpp
  ${bullet}/src/btBulletCollisionAll.cpp ${bullet}/src/btBulletDynamicsAll.cpp)
target_include_directories(sevens_web_bullet SYSTEM PUBLIC ${bullet}/src)
target_compile_definitions(sevens_web_bullet PRIVATE SKIP_SOFT_BODY_MULTI_BODY_DYNAMICS_WORLD)
target_compile_options(sevens_web_bullet PRIVATE ${sevens_third_party_options})
add_library(PkgConfig::BULLET ALIAS sevens_web_bullet)

sevens_debian_source(pugixml pugixml)
add_library(sevens_web_pugixml STATIC ${pugixml}/src/pugixml.cpp)
target_include_directories(sevens_web_pugixml SYSTEM PUBLIC ${pugixml}/src)
target_compile_options(sevens_web_pugixml PRIVATE ${sevens_third_party_options})
add_library(pugixml::pugixml ALIAS sevens_web_pugixml)

# SQLite's source package holds its tree, not the single file it is compiled from: its own
# build joins them, with tools it compiles for this machine and tclsh.
sevens_debian_source(sqlite sqlite3)
set(sqlite_build ${CMAKE_BINARY_DIR}/sqlite-build)
set(sqlite_joined ${CMAKE_BINARY_DIR}/sqlite)
add_custom_command(
  OUTPUT ${sqlite_joined}/sqlite3.c ${sqlite_joined}/sqlite3.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sqlite_build} ${sqlite_joined}
  COMMAND ${CMAKE_COMMAND} -E chdir ${sqlite_build}
          ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=CFLAGS CC=cc
          sh ${sqlite}/configure --disable-tcl --quiet
  COMMAND ${CMAKE_COMMAND} -E chdir ${sqlite_build}
          ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS make --quiet -j 4 sqlite3.c sqlite3.h
  COMMAND ${CMAKE_COMMAND} -E copy ${sqlite_build}/sqlite3.c ${sqlite_build}/sqlite3.h
          ${sqlite_joined}
  COMMENT "Joining SQLite's sources into sqlite3.c"
  VERBATIM)
add_library(sevens_web_sqlite STATIC ${sqlite_joined}/sqlite3.c)
target_include_directories(sevens_web_sqlite SYSTEM PUBLIC ${sqlite_joined})
# Debian's options that change what SQL does, and none that needs threads or loadable modules,
# which a page has not.
target_compile_definitions(sevens_web_sqlite PRIVATE SQLITE_THREADSAFE=0
  SQLITE_OMIT_LOAD_EXTENSION SQLITE_SECURE_DELETE SQLITE_LIKE_DOESNT_MATCH_BLOBS
  SQLITE_ALLOW_ROWID_IN_VIEW SQLITE_MAX_SCHEMA_RETRY=25 SQLITE_USE_URI=1)
target_compile_options(sevens_web_sqlite PRIVATE ${sevens_third_party_options})
add_library(SQLite::SQLite3 ALIAS sevens_web_sqlite)

# Dear ImGui with the OpenGL 3 backend that platform/gl draws the screen through, built for WebGL 2
# ("#version 300 es" and the GLES 3 headers) where Debian's libimgui is built for desktop GL with
# a loader of its own.
sevens_debian_source(imgui imgui)
add_library(sevens_web_imgui STATIC ${imgui}/imgui.cpp ${imgui}/imgui_draw.cpp
  ${imgui}/imgui_tables.cpp ${imgui}/imgui_widgets.cpp ${imgui}/backends/imgui_impl_opengl3.cpp)
target_include_directories(sevens_web_imgui SYSTEM PUBLIC ${imgui})
target_compile_definitions(sevens_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(sevens_web_imgui PRIVATE ${sevens_third_party_options})
add_library(PkgConfig::IMGUI ALIAS sevens_web_imgui)

set(debian_headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${debian_headers})
foreach(folder nlohmann stb)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: install nlohmann-json3-dev and libstb-dev")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${debian_headers}/${folder} SYMBOLIC)
endforeach()
add_library(sevens_web_json INTERFACE)
target_include_directories(sevens_web_json SYSTEM INTERFACE ${debian_headers})
add_library(nlohmann_json::nlohmann_json ALIAS sevens_web_json)

add_library(sevens_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_implementation.c)
target_include_directories(sevens_web_stb SYSTEM PUBLIC ${debian_headers} ${debian_headers}/stb)
target_compile_options(sevens_web_stb PRIVATE ${sevens_third_party_options})
add_library(PkgConfig::STB ALIAS sevens_web_stb)

# A page has no threads: what the desktop runs on threads runs on the page's one.
add_library(Threads::Threads INTERFACE IMPORTED)
