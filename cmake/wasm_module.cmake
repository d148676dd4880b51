# The renderer as a WebAssembly module: clang's wasm32 target compiles each of
# the renderer's own sources, and wasm-ld links them. wasm-ld is called
# directly: with binaryen installed, clang's driver would quietly run wasm-opt
# after linking, which grew the rows module from 68 KB to 112 KB.
#
# Only headers are taken from Debian's wasm32 libc++ and wasi-libc packages
# (<cstdint>, <type_traits>, <utility>); nothing is linked from them, so the
# module has no imports at all.
find_program(SCENE_WASM_CLANG NAMES clang++-14 clang++)
find_program(SCENE_WASM_LD NAMES wasm-ld-14 wasm-ld)
# The host's own wasm32 headers, also when cross-building the rest.
find_path(SCENE_WASM_CXX_HEADERS cstdint PATHS /usr/include/wasm32-wasi/c++/v1 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(SCENE_WASM_C_HEADERS stdint.h PATHS /usr/include/wasm32-wasi NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# cmake/parts.cmake checks that all four were found.

# scene_add_wasm_module(TARGET OUTPUT file RENDERER rows|pixels): builds `file`
# from that renderer choice's sources. Exports memory, DrawFrame and
# __heap_base (the first free byte, where a host may put the frame).
function(scene_add_wasm_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;RENDERER" "")
  if(NOT arg_RENDERER MATCHES "^(rows|pixels)$")
    message(FATAL_ERROR "The web renderer must be rows or pixels, not '${arg_RENDERER}'")
  endif()
  set(flags
    --target=wasm32 -nostdlibinc -isystem ${SCENE_WASM_CXX_HEADERS} -isystem ${SCENE_WASM_C_HEADERS}
    -std=c++20 -O2 -fno-exceptions -fno-rtti -fno-builtin -fvisibility=hidden
    -I${PROJECT_SOURCE_DIR} ${SCENE_WARNING_FLAGS})
  set(source_tables)
  if(arg_RENDERER STREQUAL "rows")
    list(APPEND flags -msimd128 -I${SCENE_SOURCE_TABLES_INCLUDE_DIR})  # the rows' 16-byte stores; their table
    set(source_tables scene_source_tables)
  endif()
  set(objects)
  foreach(source IN LISTS SCENE_${arg_RENDERER}_SOURCE_PATHS)
    get_filename_component(name ${source} NAME_WE)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}/${name}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${SCENE_WASM_CLANG} ${flags} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source} ${source_tables} DEPFILE ${object}.d
      COMMENT "Compiling ${name}.cpp for wasm32 (${arg_RENDERER})" VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${SCENE_WASM_LD} --no-entry --strip-all --export=DrawFrame --export=__heap_base
      -o ${arg_OUTPUT} ${objects}
    DEPENDS ${objects}
    COMMENT "Linking ${arg_OUTPUT}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()
