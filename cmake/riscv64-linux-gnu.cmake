# 64-bit RISC-V Linux (riscv64: rv64gc, no vector extension), tests under qemu-riscv64.
set(SCENE_CROSS_TRIPLET riscv64-linux-gnu)
set(SCENE_CROSS_PROCESSOR riscv64)
set(SCENE_CROSS_QEMU riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
