# The web build's toolchain: Debian's emscripten, used as it ships (its cache
# is frozen, so nothing is downloaded or built into it). SDL2 and SQLite come
# from build/web-deps, made by scripts/web.sh from Debian's source packages.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
