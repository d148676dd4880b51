# Warnings for every target of the project; -Werror keeps them at zero.
add_library(scene_warnings INTERFACE)
target_compile_options(scene_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Wcast-align -Werror)
