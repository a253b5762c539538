# Cross-compiles for 32-bit ARM Linux with Debian's arm-linux-gnueabi GCC (armel: ARMv5TE, soft float).
# The program is static, so it brings its own C library and runs on every 32-bit ARM Linux from ARMv5
# on, armel or armhf: the Raspberry Pi 1, Zero and Zero W (ARMv6) as well as the later ones. Tested
# under qemu-arm on the ARM1176 of the first Raspberry Pi, and once more on a Cortex-A7 (ARMv7).
set(TRIPEL arm-linux-gnueabi)
set(QEMU qemu-arm)
set(QEMU_CPU arm1176)
set(QEMU_CPU_AUCH cortex-a7)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-kreuzbau.cmake)
