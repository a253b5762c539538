# Warnings and hardening as the interface target `haertung`, for every target of the project's own: the
# program, its library, its floor, its tests and fuzz targets, but not GoogleTest, which keeps its own
# flags. Position-independent code, a stack protector, checked buffer and container access, a stack and
# data that cannot be executed, and a random load address.
#   include(Haertung), then target_link_libraries(TARGET PRIVATE haertung)
add_library(haertung INTERFACE)
# A WebAssembly module has no load address: nothing there is position-independent.
if(NOT WASI)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
if(MSVC)
  # The runtime linked in, so the program needs no Visual C++ redistributable. The stack protector (/GS)
  # and a random load address with high entropy and DEP are cl's and link's defaults.
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
  set(CMAKE_POLICY_DEFAULT_CMP0091 NEW)  # GoogleTest, built here, takes the same runtime
  set(optionen /W4 /permissive- /guard:cf)
  target_link_options(haertung INTERFACE /guard:cf /CETCOMPAT)
else()
  # Checked container access is _GLIBCXX_ASSERTIONS in libstdc++ and the hardening mode in libc++; each
  # library ignores the other's. Fortified buffer access needs the optimiser. No path of the build goes
  # into what it builds, so that two folders give the same program.
  # WebAssembly keeps return addresses and the locals that are not addressed out of the program's memory,
  # and checks every indirect call's type, so a buffer that overflows can overwrite no return address.
  # WASI's C library brings no stack protector's guard (__stack_chk_guard), nor stack-clash probes: those
  # are for the native targets.
  set(schutz -fstack-protector-strong)
  set(jeNachZiel -fstack-clash-protection)
  if(WASI)
    set(schutz)
    set(jeNachZiel)
  endif()
  set(optionen -Wall -Wextra -Wpedantic -Wconversion -Wshadow ${schutz}
               -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=
               -D_GLIBCXX_ASSERTIONS -D_LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_FAST
               $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE$<SEMICOLON>-D_FORTIFY_SOURCE=3>)
  # Options that only some targets take: stack-clash probes, and control-flow protection by processor.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    list(APPEND jeNachZiel -fcf-protection=full)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    list(APPEND jeNachZiel -mbranch-protection=standard)
  endif()
  if(CMAKE_SYSTEM_NAME MATCHES "^(Linux|Windows)$")
    # Proved here with GCC, clang and MinGW: given, not probed, so that a compiler without one fails the
    # build instead of quietly losing it.
    list(APPEND optionen ${jeNachZiel})
  else()
    # macOS and the BSDs: each option that the compiler takes without a word. Apple's clang, for one,
    # may only warn of an option that its target lacks.
    include(CheckCXXCompilerFlag)
    set(CMAKE_REQUIRED_FLAGS -Werror)
    foreach(option IN LISTS jeNachZiel)
      string(MAKE_C_IDENTIFIER "NIMMT${option}" genommen)
      check_cxx_compiler_flag(${option} ${genommen})
      if(${genommen})
        list(APPEND optionen ${option})
      endif()
    endforeach()
    unset(CMAKE_REQUIRED_FLAGS)
  endif()
  if(WIN32)
    # MinGW: every executable starts on a Windows machine that has no MinGW runtime. The stack protector
    # and the fortified functions live in libssp, which only a link with the flag brings in. No time of
    # the link in the program's header, so that the same sources give the same program.
    target_link_options(haertung INTERFACE -static -fstack-protector-strong
                        LINKER:--dynamicbase,--high-entropy-va,--nxcompat LINKER:--no-insert-timestamp)
  elseif(NOT APPLE AND NOT WASI)
    # ELF linkers (Linux, the BSDs): full RELRO and a stack that cannot be executed. Apple's linker
    # takes no -z; its stacks cannot be executed anyway. wasm-ld takes none of them: a WebAssembly
    # module has no relocations to protect, and its code is not in its memory, so no data can be run.
    target_link_options(haertung INTERFACE LINKER:-z,relro,-z,now LINKER:-z,noexecstack)
  endif()
endif()
# Not for the resource compiler, which takes none of them.
target_compile_options(haertung INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:${optionen}>")
if(WIN32)
  # <windows.h> without its min and max macros, which break std::min, and without what it seldom needs.
  target_compile_definitions(haertung INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()
