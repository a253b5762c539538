# What both ARM toolchain files share: Debian's cross compiler for TRIPEL, its libraries below
# /usr/TRIPEL, and QEMU (qemu-user) to run what it builds, as the processor QEMU_CPU. The test programs
# are linked against the target's C and C++ libraries, which qemu-user takes from there; the program
# itself is static.
#   set(TRIPEL ...) set(QEMU ...) set(QEMU_CPU ...) set(CMAKE_SYSTEM_PROCESSOR ...), then include this file
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TRIPEL}-gcc)
set(CMAKE_CXX_COMPILER ${TRIPEL}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIPEL})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU} -cpu ${QEMU_CPU} -L /usr/${TRIPEL})
