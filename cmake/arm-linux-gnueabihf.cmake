# Cross-compiles for 32-bit ARM Linux (armhf: ARMv7 with hard float) with Debian's arm-linux-gnueabihf
# GCC; runs under qemu-arm.
set(TRIPEL arm-linux-gnueabihf)
set(QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-kreuzbau.cmake)
