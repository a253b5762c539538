# What the link takes into the program from the toolchain, and the notices of each part: GNU ld writes a
# map of the link, and lizenzen.cmake finds the Debian package of each library in it and gathers its
# copyright file. Elsewhere (no GNU ld, or no dpkg) the packages carry the program's own license alone.
set(lizenzen ${PROJECT_BINARY_DIR}/lizenzen)
find_program(DPKG_QUERY dpkg-query)
# The notices say how to build the program again: with the preset that configured this build.
set(SEITENPRUEFUNG_PRESET default CACHE STRING "The preset that configured this build, named in the notices")
set(SEITENPRUEFUNG_LIZENZEN OFF)
if(DPKG_QUERY AND NOT APPLE AND NOT MSVC AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(SEITENPRUEFUNG_LIZENZEN ON)
  set(karte ${PROJECT_BINARY_DIR}/seitenpruefung.map)
  target_link_options(seitenpruefung PRIVATE LINKER:-Map=${karte})
  # Made anew whenever the program is linked anew or the script changes.
  add_custom_command(OUTPUT ${lizenzen}/BIBLIOTHEKEN.txt ${lizenzen}/debian/copyright ${lizenzen}/seite/BIBLIOTHEKEN.txt
                            ${lizenzen}/seite/LIBRARIES.txt
    COMMAND ${CMAKE_COMMAND} -DKARTE=${karte} -DZIEL=${lizenzen} -DLIZENZ=${PROJECT_SOURCE_DIR}/LICENSE
            -DNAME=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DPLATTFORM=${CMAKE_SYSTEM_NAME}
            -DPRESET=${SEITENPRUEFUNG_PRESET}
            -P ${CMAKE_CURRENT_LIST_DIR}/lizenzen.cmake
    DEPENDS seitenpruefung ${CMAKE_CURRENT_LIST_DIR}/lizenzen.cmake ${PROJECT_SOURCE_DIR}/LICENSE
    VERBATIM)
  add_custom_target(lizenzen ALL DEPENDS ${lizenzen}/BIBLIOTHEKEN.txt)
endif()

# One version: project()'s. The Debian package takes its version from the changelog's top entry, so a
# version raised in project() alone would make a .deb of the old one: the build stops and says what to
# write. The .deb takes the entry's version with its revision; the manual page names the version and
# the date of that entry.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog eintrag LIMIT_COUNT 1)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog unterschrift REGEX "^ -- " LIMIT_COUNT 1)
string(REPLACE "." "\\." muster "${PROJECT_VERSION}")
if(NOT eintrag MATCHES "^seitenpruefung \\((${muster}-[0-9]+)\\) ")
  # (A line of its own: CMake would fold an error's text and join its blanks.)
  message(NOTICE "verpackung/changelog: its top entry is not of version ${PROJECT_VERSION}: write above it an entry "
                 "\"seitenpruefung (${PROJECT_VERSION}-1) unstable; urgency=medium\", a line \"  * \" of what changed, and "
                 "\" -- NAME <E-MAIL>  $(date -R)\", as docs/entwicklung.md says")
  message(FATAL_ERROR "project() and verpackung/changelog name two versions")
endif()
set(SEITENPRUEFUNG_DEBIAN_VERSION ${CMAKE_MATCH_1})
# The entry's date as it stands there (RFC 2822: "Mon, 21 Dec 2026 12:00:00 +0000"), for the page's header.
set(monate Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT unterschrift MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "verpackung/changelog: the top entry ends with no line \" -- NAME <E-MAIL>  DATE\" as date -R writes it")
endif()
set(tag ${CMAKE_MATCH_1})
set(jahr ${CMAKE_MATCH_3})
list(FIND monate ${CMAKE_MATCH_2} monat)
math(EXPR monat "${monat} + 1")
string(LENGTH "${tag}" laenge)
if(laenge EQUAL 1)
  set(tag 0${tag})
endif()
if(monat LESS 10)
  set(monat 0${monat})
endif()
set(SEITENPRUEFUNG_DATUM ${jahr}-${monat}-${tag})
set(SEITENPRUEFUNG_HANDBUCH ${PROJECT_BINARY_DIR}/seitenpruefung.1)
configure_file(${CMAKE_CURRENT_LIST_DIR}/seitenpruefung.1.in ${SEITENPRUEFUNG_HANDBUCH} @ONLY)

# Windows: seitenpruefung-<version>-win64.zip with the program, its notes and its licenses side by side.
# Elsewhere the folders of GNUInstallDirs: bin/, share/man/ and share/doc/seitenpruefung/, packed as a
# .tar.gz and, on Linux, as a .deb. The packed programs are stripped; the build folder keeps them whole
# for debugging.
include(GNUInstallDirs)
# The answers 3, 4 and 5 and a last Return, for the notes' examples: with CR LF for Windows, as its
# editors write a file.
if(WIN32)
  file(WRITE ${PROJECT_BINARY_DIR}/antworten.txt "3\r\n4\r\n5\r\n\r\n")
else()
  file(WRITE ${PROJECT_BINARY_DIR}/antworten.txt "3\n4\n5\n\n")
endif()
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
  set(doku .)
  install(TARGETS seitenpruefung RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/LIESMICH.windows.txt DESTINATION . RENAME LIESMICH.txt)
  install(FILES ${PROJECT_BINARY_DIR}/antworten.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(SEITENPRUEFUNG_ARCHIVART zip)
elseif(WASI)
  # WASI: seitenpruefung-<version>-WASI-wasm32.tar.gz with the program for WASI runtimes, Node's runner
  # for it and its notes; beside it the page, seitenpruefung-<version>.html, and the web folder as
  # seitenpruefung-<version>-web.zip (seitePaket.cmake).
  set(doku ${CMAKE_INSTALL_DOCDIR})
  install(TARGETS seitenpruefung RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/wasi.mjs DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/LIESMICH.wasi.txt DESTINATION ${doku} RENAME LIESMICH.txt)
  install(FILES ${PROJECT_BINARY_DIR}/antworten.txt DESTINATION ${doku})
  set(CPACK_GENERATOR TGZ External)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/vorpacken.cmake)
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  set(SEITENPRUEFUNG_ARCHIVART wasi)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/seitePaket.cmake)
  set(CPACK_SEITE ${PROJECT_BINARY_DIR}/seitenpruefung.html)
  set(CPACK_WEB ${PROJECT_BINARY_DIR}/web/seitenpruefung)
else()
  set(doku ${CMAKE_INSTALL_DOCDIR})
  install(TARGETS seitenpruefung RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${SEITENPRUEFUNG_HANDBUCH} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/LIESMICH.linux.txt DESTINATION ${doku} RENAME LIESMICH.txt)
  install(FILES ${PROJECT_BINARY_DIR}/antworten.txt DESTINATION ${doku})
  set(CPACK_GENERATOR TGZ)
  # The archive has the notes and the answers at its top, where someone who unpacked it looks first.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/vorpacken.cmake)
  # The package names its processor: Linux-x86_64, Linux-aarch64, Linux-arm32 (every 32-bit ARM).
  if(ARM32)
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-arm32)
  else()
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(SEITENPRUEFUNG_ARCHIVART archiv)
endif()
# The archive's name, as verpackung/paketarten.txt gives its kind (cpack adds the ending); the other
# package scripts take their names from there too.
include(${CMAKE_CURRENT_LIST_DIR}/paketarten.cmake)
paketName(${SEITENPRUEFUNG_ARCHIVART} archivName VERSION ${PROJECT_VERSION} SYSTEM ${CPACK_SYSTEM_NAME})
string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" CPACK_PACKAGE_FILE_NAME "${archivName}")
install(FILES LICENSE DESTINATION ${doku})
if(SEITENPRUEFUNG_LIZENZEN)
  install(FILES ${lizenzen}/BIBLIOTHEKEN.txt DESTINATION ${doku})
  install(DIRECTORY ${lizenzen}/texte/ DESTINATION ${doku}/lizenzen)
endif()

# The packages go into a folder of their own, each with its .sha256 beside it, and nothing else.
# cpack works in the build folder, wherever it is started; `cpack -B DIR` packs into DIR instead
# (paketzeit.cmake).
set(SEITENPRUEFUNG_PAKETE ${PROJECT_BINARY_DIR}/pakete)
set(CPACK_OUTPUT_FILE_PREFIX ${SEITENPRUEFUNG_PAKETE})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_BAU ${PROJECT_BINARY_DIR})

# On Linux also a .deb as Debian names it, seitenpruefung_<version>-<revision>_<architecture>.deb, with
# no dependencies, since the program needs no shared library. cpack's External generator installs the
# files under usr/ and hands them to debianPaket.cmake, which packs them with dpkg-deb into the packages'
# folder and sums them there. What the generator itself puts out, its description of the package (a
# .json), goes into cpack's working folder instead (paketzeit.cmake). The 32-bit ARM
# program (ARMv5TE) runs on both of Debian's 32-bit ARM architectures, so it is packed twice: armhf, the
# architecture of Raspberry Pi OS 32-bit, and armel, Debian's for the Pi 1 and Zero.
set(debianArchitekturen_x86_64 amd64)
set(debianArchitekturen_aarch64 arm64)
set(debianArchitekturen_arm armhf armel)
find_program(DPKG_DEB dpkg-deb)
# Only of the static program: the package declares no dependencies (the sanitizer builds are not).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND SEITENPRUEFUNG_LIZENZEN AND SEITENPRUEFUNG_LINKART AND DPKG_DEB
   AND DEFINED debianArchitekturen_${CMAKE_SYSTEM_PROCESSOR})
  list(APPEND CPACK_GENERATOR External)
  set(SEITENPRUEFUNG_DEB ON)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/debianPaket.cmake)
  set(CPACK_DEBIAN_ARCHITEKTUREN ${debianArchitekturen_${CMAKE_SYSTEM_PROCESSOR}})
  set(SEITENPRUEFUNG_BETREUER "seitenpruefung maintainers <maintainers@users.noreply.c-seed-146e9129.example>"
      CACHE STRING "The Maintainer of the .deb")
  set(CPACK_BETREUER ${SEITENPRUEFUNG_BETREUER})
  set(CPACK_LIZENZEN ${lizenzen})
  set(CPACK_DEBIAN_VERSION ${SEITENPRUEFUNG_DEBIAN_VERSION})
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The same commit gives the same package, byte for byte: cpack takes the time of the last commit for
# every file (unless SOURCE_DATE_EPOCH is set), and nachpacken.py writes each archive anew with its
# members in one order, owned by root and with plain modes, whoever packs it and with whatever umask;
# dpkg-deb does the same for the .deb. Without Python, or without the commit's time, packing fails
# (paketzeit.cmake): a package that is quietly different would be worse.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/paketzeit.cmake)
set(CPACK_QUELLEN ${PROJECT_SOURCE_DIR})
# The bytes of a package depend on the zlib and tar modules of the Python that rewrites it: the system's
# (Debian's), where there is one, before any other on the PATH.
if(NOT DEFINED Python3_ROOT_DIR AND EXISTS /usr/bin/python3)
  set(Python3_ROOT_DIR /usr)
endif()
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  message(STATUS "Packing with Python ${Python3_VERSION}: ${Python3_EXECUTABLE}")
endif()
set(CPACK_PYTHON ${Python3_EXECUTABLE})
# Windows: beside the zip the Windows Installer package, seitenpruefung-<version>-win64.msi, that an
# administrator deploys to every computer of a school, made by wixl (msitools) with msiPacken.py, which
# writes its summary with Python's olefile (msiPaket.cmake). Without them there is the zip alone.
if(WIN32)
  find_program(WIXL wixl)
  set(mitOlefile 1)
  if(Python3_FOUND)
    execute_process(COMMAND ${Python3_EXECUTABLE} -c "import olefile" RESULT_VARIABLE mitOlefile OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(WIXL AND mitOlefile EQUAL 0)
    set(SEITENPRUEFUNG_MSI ON)
    list(APPEND CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/msiPaket.cmake)
    set(CPACK_MSI_PACKEN ${CMAKE_CURRENT_LIST_DIR}/msiPacken.py)
  else()
    message(STATUS "No Windows Installer package: it needs wixl and Python's olefile (apt-get install wixl python3-olefile)")
  endif()
endif()
set(CPACK_NACHPACKEN ${CMAKE_CURRENT_LIST_DIR}/nachpacken.py)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/nachpacken.cmake)
include(CPack)

