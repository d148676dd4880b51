# Flags for code that must call nothing outside its own module: no C runtime
# helpers such as memset or memcpy that the optimiser would otherwise emit for
# loops and copies, no stack-protector hooks, no unwinding tables, and no
# compiler identification strings (each would be data in the module).
add_library(scene_self_contained INTERFACE)
target_compile_options(scene_self_contained INTERFACE
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
  -fno-stack-protector -fno-ident
  -fno-builtin $<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-distribute-patterns>)
