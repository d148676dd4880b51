# Warnings for every target of the project. Turning them into errors is a
# switch: the presets and CI keep the count at zero, while packagers and other
# compilers (whose warnings we cannot foresee) still get a build.
option(SCENE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
# The list by itself, -Werror included where asked for, is for commands
# outside CMake's compilers (the web module, the rows' table program).
set(SCENE_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Wcast-align)
if(SCENE_WARNINGS_AS_ERRORS)
  list(APPEND SCENE_WARNING_FLAGS -Werror)
endif()
add_library(scene_warnings INTERFACE)
target_compile_options(scene_warnings INTERFACE ${SCENE_WARNING_FLAGS})
