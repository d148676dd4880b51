# 32-bit x86 Linux (i386: i686, no SSE2), tests under qemu-i386.
set(SCENE_CROSS_TRIPLET i686-linux-gnu)
set(SCENE_CROSS_PROCESSOR i686)
set(SCENE_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
