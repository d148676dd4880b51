# 64-bit ARM Linux (arm64), tests under qemu-aarch64.
set(SCENE_CROSS_TRIPLET aarch64-linux-gnu)
set(SCENE_CROSS_PROCESSOR aarch64)
set(SCENE_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
