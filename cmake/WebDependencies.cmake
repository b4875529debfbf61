# The web build's stand-ins for the desktop's find_package and pkg-config
# targets, under the same names, so engine/ and game/ link the same way.
set(CUBEFLOOD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
  "SDL2 and the SQLite amalgamation built for the web by scripts/web.sh")
set(web_sdl2 ${CUBEFLOOD_WEB_DEPS}/sdl2)
set(web_sqlite ${CUBEFLOOD_WEB_DEPS}/sqlite)
if(NOT EXISTS ${web_sdl2}/lib/libSDL2.a OR NOT EXISTS ${web_sqlite}/sqlite3.c)
  message(FATAL_ERROR "The web's SDL2 and SQLite are not in ${CUBEFLOOD_WEB_DEPS}: run scripts/web.sh --build")
endif()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_sdl2}/include;${web_sdl2}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${web_sdl2}/lib/libSDL2.a")

# WebGL 2 is OpenGL ES 3.0; emscripten's own GL library maps one onto the other.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# Emscripten's built-in OpenAL over Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

# No worker threads on the page, and nothing loads extensions.
add_library(cubeflood_sqlite3 STATIC ${web_sqlite}/sqlite3.c)
target_include_directories(cubeflood_sqlite3 SYSTEM PUBLIC ${web_sqlite})
target_compile_definitions(cubeflood_sqlite3 PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(cubeflood_sqlite3 PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS cubeflood_sqlite3)

# PNG textures are read by Debian's libspng over Debian's zlib, as on the
# desktop; scripts/web.sh unpacks both source packages.
set(web_spng ${CUBEFLOOD_WEB_DEPS}/src/libspng)
set(web_zlib ${CUBEFLOOD_WEB_DEPS}/src/zlib)
if(NOT EXISTS ${web_spng}/spng/spng.c OR NOT EXISTS ${web_zlib}/inflate.c)
  message(FATAL_ERROR "The web's libspng and zlib sources are not in ${CUBEFLOOD_WEB_DEPS}/src: run scripts/web.sh --build")
endif()
set(web_zlib_sources)
foreach(f adler32 crc32 deflate inffast inflate inftrees trees zutil)
  list(APPEND web_zlib_sources ${web_zlib}/${f}.c)
endforeach()
add_library(cubeflood_zlib STATIC ${web_zlib_sources})
target_include_directories(cubeflood_zlib SYSTEM PUBLIC ${web_zlib})
target_compile_options(cubeflood_zlib PRIVATE -O2 -w)
add_library(cubeflood_spng STATIC ${web_spng}/spng/spng.c)
target_include_directories(cubeflood_spng SYSTEM PUBLIC ${web_spng}/spng)
target_compile_definitions(cubeflood_spng PUBLIC SPNG_STATIC PRIVATE SPNG_DISABLE_OPT)
target_compile_options(cubeflood_spng PRIVATE -O2 -w)
target_link_libraries(cubeflood_spng PUBLIC cubeflood_zlib)
add_library(PkgConfig::SPNG ALIAS cubeflood_spng)

# The header-only libraries are Debian's own; each is reached through a link
# of its own so the compiler never sees the host's /usr/include.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
