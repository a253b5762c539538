# Cross-compiles for 64-bit ARM Linux (AArch64) with Debian's aarch64-linux-gnu GCC; runs under
# qemu-aarch64 on a Cortex-A53, the oldest 64-bit core of a Raspberry Pi (3 and Zero 2 W).
set(TRIPEL aarch64-linux-gnu)
set(QEMU qemu-aarch64)
set(QEMU_CPU cortex-a53)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-kreuzbau.cmake)
