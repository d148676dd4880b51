# Which optional parts are built. Each SCENE_BUILD_<PART> is AUTO, ON or OFF:
#   AUTO  built when this is the top-level project and what the part needs is
#         found; otherwise skipped, with one line saying why;
#   ON    built; configure stops, naming what to install, when a need is missing;
#   OFF   not built.
# The cache keeps the setting as given; the decision is a plain variable of the
# same name (ON or OFF), made afresh on every configure, so a default never
# turns into a request. The library itself needs only a C++20 compiler.

# scene_part(<variable> <default> <description>)
function(scene_part variable default description)
  set(${variable} ${default} CACHE STRING "${description}: AUTO, ON or OFF")
  set_property(CACHE ${variable} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${variable}}" setting)
  if(setting MATCHES "^(ON|YES|TRUE|Y|1)$")
    set(setting ON)
  elseif(setting MATCHES "^(OFF|NO|FALSE|N|0)$")
    set(setting OFF)
  elseif(NOT setting STREQUAL "AUTO")
    message(FATAL_ERROR "${variable} must be AUTO, ON or OFF, not '${${variable}}'")
  endif()
  set(${variable}_SETTING ${setting} PARENT_SCOPE)
  if(setting STREQUAL "ON" OR (setting STREQUAL "AUTO" AND PROJECT_IS_TOP_LEVEL))
    set(${variable} ON PARENT_SCOPE)
  else()
    set(${variable} OFF PARENT_SCOPE)
  endif()
  set(${variable}_MISSING "" PARENT_SCOPE)
endfunction()

# scene_part_needs(<variable> <found> <what>): while the part is still to be
# built, records <what> as missing unless the variable <found> is true.
macro(scene_part_needs variable found what)
  if(${variable} AND NOT ${found})
    list(APPEND ${variable}_MISSING "${what}")
  endif()
endmacro()

# scene_part_needs_package(<variable> <package> <debian package> [find_package arguments...])
macro(scene_part_needs_package variable package debian_package)
  if(${variable})
    find_package(${package} ${ARGN} QUIET)
    scene_part_needs(${variable} ${package}_FOUND
      "the CMake package ${package} (Debian package ${debian_package})")
  endif()
endmacro()

# scene_part_decide(<variable> <name>): builds the part, skips it with a line
# saying why, or stops when it was asked for and cannot be built.
function(scene_part_decide variable name)
  if(NOT ${variable} OR NOT ${variable}_MISSING)
    return()
  endif()
  list(JOIN ${variable}_MISSING ", " missing)
  if(${variable}_SETTING STREQUAL "ON")
    message(FATAL_ERROR "${variable} is ON, but ${name} cannot be built without ${missing}. "
      "Install what is missing, or configure with -D${variable}=OFF.")
  endif()
  message(STATUS "Skipping ${name}: missing ${missing}")
  set(${variable} OFF PARENT_SCOPE)
endfunction()

scene_part(SCENE_BUILD_TESTS AUTO "Build the tests")
scene_part(SCENE_BUILD_HOST AUTO "Build drive (Linux) or drive.exe (Windows)")
scene_part(SCENE_BUILD_ENTRY AUTO "Build the entry program scene and the stand-in runtime (Linux)")
scene_part(SCENE_BUILD_WEB AUTO "Build scene.wasm and the page, which drive carries for drive html")
scene_part(SCENE_BUILD_LIBRETRO AUTO "Build scene_libretro, the core for libretro frontends (RetroArch, retro-gtk)")
scene_part(SCENE_BUILD_PACKAGES AUTO "Make the packages (CPack) and install the stand-in runtime")
# Off unless asked for, as each needs a build of its own kind.
scene_part(SCENE_BUILD_BENCH OFF "Build the benchmarks")
scene_part(SCENE_BUILD_FUZZ OFF "Build the libFuzzer target (a clang build)")
scene_part(SCENE_BUILD_WEB_TESTS OFF "Test scene.wasm in node and the page in headless Chromium")

set(scene_linux ON)
if(WIN32)
  set(scene_linux OFF)
endif()

# GoogleTest: a cross build has no library for its target, but Debian ships the
# sources, which tests/ then builds.
scene_part_needs_package(SCENE_BUILD_TESTS GTest libgtest-dev)
if(SCENE_BUILD_TESTS_MISSING AND CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(SCENE_BUILD_TESTS_MISSING "")
endif()
scene_part_decide(SCENE_BUILD_TESTS "the tests")

if(NOT WIN32)
  scene_part_needs_package(SCENE_BUILD_HOST PNG libpng-dev)
  scene_part_needs_package(SCENE_BUILD_HOST GIF libgif-dev)
  scene_part_needs_package(SCENE_BUILD_HOST CLI11 libcli11-dev CONFIG)
  scene_part_needs_package(SCENE_BUILD_HOST SDL2 libsdl2-dev)
  # drive window asks X whether a window manager runs (full screen without one).
  scene_part_needs_package(SCENE_BUILD_HOST X11 libx11-dev)
endif()
scene_part_decide(SCENE_BUILD_HOST "drive")

# On Windows the image itself is the entry and always has its runtime.
if(WIN32)
  set(SCENE_BUILD_ENTRY OFF)
endif()

# libretro.h is one header for every architecture, so a cross build takes the
# build machine's, outside the target's root where its toolchain looks.
# SCENE_LIBRETRO_INCLUDE_DIR names another folder, or one without it (as the
# configure checks do to stand for a machine without the package).
if(SCENE_BUILD_LIBRETRO)
  find_path(SCENE_LIBRETRO_INCLUDE_DIR libretro.h PATHS /usr/include/libretro-common NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  set(scene_libretro_header OFF)
  if(EXISTS "${SCENE_LIBRETRO_INCLUDE_DIR}/libretro.h")
    set(scene_libretro_header ON)
  endif()
  scene_part_needs(SCENE_BUILD_LIBRETRO scene_libretro_header "libretro.h (Debian package retroarch-dev)")
endif()
scene_part_decide(SCENE_BUILD_LIBRETRO "the libretro core")

scene_part_needs_package(SCENE_BUILD_BENCH benchmark libbenchmark-dev)
scene_part_decide(SCENE_BUILD_BENCH "the benchmarks")

set(scene_clang OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(scene_clang ON)
endif()
scene_part_needs(SCENE_BUILD_FUZZ scene_clang
  "clang as the C++ compiler (Debian packages clang and libclang-rt-14-dev, then -DCMAKE_CXX_COMPILER=clang++)")
scene_part_decide(SCENE_BUILD_FUZZ "the fuzzer")

if(SCENE_BUILD_WEB_TESTS AND NOT WIN32)
  find_program(SCENE_NODE node)
  scene_part_needs(SCENE_BUILD_WEB_TESTS SCENE_NODE "node (Debian package nodejs)")
endif()
scene_part_needs(SCENE_BUILD_WEB_TESTS scene_linux "a Linux build")
scene_part_decide(SCENE_BUILD_WEB_TESTS "the web tests")

# The module and the page are for drive html and the web tests: by default
# they are built with either.
if(SCENE_BUILD_WEB_SETTING STREQUAL "AUTO" AND (WIN32 OR NOT (SCENE_BUILD_HOST OR SCENE_BUILD_WEB_TESTS)))
  set(SCENE_BUILD_WEB OFF)
endif()
scene_part_needs(SCENE_BUILD_WEB scene_linux "a Linux build")
if(SCENE_BUILD_WEB)
  include(${PROJECT_SOURCE_DIR}/cmake/wasm_module.cmake)
  scene_part_needs(SCENE_BUILD_WEB SCENE_WASM_CLANG "clang (Debian package clang)")
  scene_part_needs(SCENE_BUILD_WEB SCENE_WASM_LD "wasm-ld (Debian package lld)")
  scene_part_needs(SCENE_BUILD_WEB SCENE_WASM_CXX_HEADERS "the wasm32 C++ headers (Debian package libc++-14-dev-wasm32)")
  scene_part_needs(SCENE_BUILD_WEB SCENE_WASM_C_HEADERS "the wasm32 C headers (Debian package wasi-libc)")
endif()
scene_part_decide(SCENE_BUILD_WEB "scene.wasm and the page")

# Decided again: they test the module, which may have been skipped just now.
scene_part_needs(SCENE_BUILD_WEB_TESTS SCENE_BUILD_WEB "scene.wasm (SCENE_BUILD_WEB)")
scene_part_decide(SCENE_BUILD_WEB_TESTS "the web tests")

# The Linux packages hold the entry program and its stand-in runtime.
if(scene_linux)
  scene_part_needs(SCENE_BUILD_PACKAGES SCENE_BUILD_ENTRY "the entry program (SCENE_BUILD_ENTRY)")
endif()
scene_part_decide(SCENE_BUILD_PACKAGES "the packages")
