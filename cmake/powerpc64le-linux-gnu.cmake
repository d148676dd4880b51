# 64-bit little-endian POWER Linux (ppc64el: POWER8, VSX), tests under qemu-ppc64le.
set(SCENE_CROSS_TRIPLET powerpc64le-linux-gnu)
set(SCENE_CROSS_PROCESSOR ppc64le)
set(SCENE_CROSS_QEMU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
