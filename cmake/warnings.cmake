# Warnings for every target of the project. Turning them into errors is a
# switch: the presets and CI keep the count at zero, while packagers and other
# compilers (whose warnings we cannot foresee) still get a build.
option(SCENE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
# The list by itself is for builds outside CMake's compilers (the web module).
set(SCENE_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Wcast-align)
add_library(scene_warnings INTERFACE)
target_compile_options(scene_warnings INTERFACE
  ${SCENE_WARNING_FLAGS}
  $<$<BOOL:${SCENE_WARNINGS_AS_ERRORS}>:-Werror>)
