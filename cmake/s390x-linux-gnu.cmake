# 64-bit IBM Z Linux (s390x: big-endian, z196, no vector facility), tests under qemu-s390x.
set(SCENE_CROSS_TRIPLET s390x-linux-gnu)
set(SCENE_CROSS_PROCESSOR s390x)
set(SCENE_CROSS_QEMU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
