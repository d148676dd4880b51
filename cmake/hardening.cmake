# Hardening of what the Linux packages ship, as Debian builds its own:
#   - every ELF file binds all symbols at load (bind-now) behind read-only
#     relocations (relro);
#   - the programs are position-independent executables, and their code (and
#     the libretro core's own) is compiled with fortified C library calls and
#     stack protection.
# The library and the stand-in runtime get the linker flags only: they use no
# C runtime, so there is nothing to fortify or protect with it.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

add_library(scene_bind_now INTERFACE)
target_link_options(scene_bind_now INTERFACE -Wl,-z,relro -Wl,-z,now)

add_library(scene_hardened INTERFACE)
target_link_libraries(scene_hardened INTERFACE scene_bind_now)
target_compile_options(scene_hardened INTERFACE -fstack-protector-strong)
# Fortified calls need the optimiser, and the sanitizers check more than they do.
if(NOT SCENE_SANITIZE)
  target_compile_definitions(scene_hardened INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

foreach(target scene scene_xgameruntime)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE scene_bind_now)
  endif()
endforeach()
foreach(target scene_drive scene_drive_host scene_module_loader scene_entry scene_libretro)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${target} PRIVATE scene_hardened)
  endif()
endforeach()
