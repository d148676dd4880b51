# 32-bit ARM Linux, hard float (armhf: ARMv7, VFPv3-D16, no NEON), tests under qemu-arm.
set(SCENE_CROSS_TRIPLET arm-linux-gnueabihf)
set(SCENE_CROSS_PROCESSOR armv7l)
set(SCENE_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
