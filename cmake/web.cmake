# The browser build (preset "web"): Debian's emscripten compiles the game to
# WebAssembly + WebGL 2. It provides the same targets the desktop build finds
# with pkg-config and find_package, so the rest of the build is unchanged:
# - SDL2 and Bullet are compiled from Debian's source packages by
#   scripts/web-deps, which caches them outside the build and the clone;
# - the header-only libraries (nlohmann-json, stb) and GoogleTest's sources
#   come from the desktop build's Debian packages.
# Test programs run in node with the host's file system (NODERAWFS), so they
# read the assets and fixtures where they are and write real temporary folders.

if(NOT DEFINED ENV{NODE_PATH})
  set(ENV{NODE_PATH} /usr/share/nodejs)  # emscripten's JS tools need Debian's acorn
endif()

execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps
  OUTPUT_VARIABLE web_dep_prefixes OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE web_dep_result)
if(NOT web_dep_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-deps failed: SDL2 and Bullet for the browser could not be built")
endif()
string(REPLACE "\n" ";" web_dep_prefixes "${web_dep_prefixes}")
foreach(prefix ${web_dep_prefixes})
  if(prefix MATCHES "/libsdl2-[^/]*$")
    set(RUNNER_WEB_SDL2 ${prefix})
  elseif(prefix MATCHES "/bullet-[^/]*$")
    set(RUNNER_WEB_BULLET ${prefix})
  endif()
endforeach()
if(NOT RUNNER_WEB_SDL2 OR NOT RUNNER_WEB_BULLET)
  message(FATAL_ERROR "scripts/web-deps did not name the SDL2 and Bullet prefixes: ${web_dep_prefixes}")
endif()
message(STATUS "Browser libraries: ${RUNNER_WEB_SDL2} ${RUNNER_WEB_BULLET}")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${RUNNER_WEB_SDL2}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${RUNNER_WEB_SDL2}/lib/libSDL2.a)
# SDL's JavaScript calls helpers of emscripten's library that it does not declare.
target_link_options(PkgConfig::SDL2 INTERFACE
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/library.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[runner_web_sdl_helpers])

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${RUNNER_WEB_BULLET}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${RUNNER_WEB_BULLET}/lib/libBulletCollision.a ${RUNNER_WEB_BULLET}/lib/libLinearMath.a)

# GL comes from emscripten itself (WebGL 2 through the GLES 3.0 API).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Header-only libraries: Debian's headers, copied so that /usr/include (the
# host's C library) never lands on the include path.
set(web_headers ${CMAKE_BINARY_DIR}/debian-headers)
file(COPY /usr/include/nlohmann DESTINATION ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_headers})
set(nlohmann_json_FOUND TRUE)

add_library(Threads::Threads INTERFACE IMPORTED)  # single-threaded in the browser

# Routines hand over to each other with symmetric transfer, which clang
# compiles to WebAssembly tail calls (Chrome 112+, Firefox 121+, Safari 18.2+,
# node 20). libc++ 13 still has coroutines in std::experimental
# (platform/core/coro.h picks them); clang 14 warns about that on every use.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)
# Everything links with a heap that grows as the game needs.
add_link_options(-mtail-call -sALLOW_MEMORY_GROWTH=1)

if(RUNNER_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Node 18+ has a fetch that this emscripten mistakes for a browser's.
  set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
endif()

# The page: index.html + index.js + index.wasm + index.data (the assets and
# the font), all at the top of the build folder, ready for any static server.
function(runner_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0  # Debian's emcc 3.1.6 calls htmlmin wrongly
    -sINITIAL_MEMORY=64MB
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[ccall]
    -sEXPORTED_FUNCTIONS=[_main,_malloc]
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--pre-js ${web}/phone.js"
    "SHELL:--pre-js ${web}/audio_worklet.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/shell.html ${web}/pre.js ${web}/phone.js ${web}/audio_worklet.js ${web}/library.js)
endfunction()

# Test programs: node, the host's files, the exit code as the test's result.
function(runner_web_test target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
