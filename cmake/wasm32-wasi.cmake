# Compiles for WebAssembly with WASI (preview 1), for WASI runtimes (Node, wasmtime) and for the page
# that runs the program in a browser: Debian's clang 19 and lld 19, with the WASI C library (wasi-libc)
# and LLVM's C++ library for wasm32 (libc++-19-dev-wasm32, libc++abi-19-dev-wasm32, and the builtins of
# libclang-rt-19-dev-wasm32), which Debian installs where clang looks for --target=wasm32-wasi; LLVM 19's
# strip (llvm-19).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 knows no WASI: its platform file is this project's (cmake/Platform/WASI.cmake).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The C++ library for wasm32 is built without exceptions, and WASI has no threads.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
set(CMAKE_STRIP llvm-strip-19 CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
