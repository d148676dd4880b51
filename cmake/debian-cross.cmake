# Cross-building for another Linux architecture with Debian's cross compiler
# for SCENE_CROSS_TRIPLET, and running the tests under qemu's user-mode
# emulation (qemu-SCENE_CROSS_QEMU). Included by the per-architecture files;
# each builds for Debian's own baseline of its architecture (no -m flags).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SCENE_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${SCENE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SCENE_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${SCENE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${SCENE_CROSS_QEMU} -L /usr/${SCENE_CROSS_TRIPLET})
