# Gathers the notices of every library that the link took into the program, from the link map and the
# Debian packages of the toolchain, and writes into ZIEL:
#   BIBLIOTHEKEN.txt  what is inside, its licenses, where its sources are, how to rebuild (German and English)
#   copyright         the same for the .deb, in Debian's machine-readable format
#   texte/            each package's own copyright file, and the license texts they refer to
# A library from a package whose source is not named below fails the build: none slips in unnamed.
#   cmake -DKARTE=MAP -DZIEL=DIR -DLIZENZ=LICENSE -DNAME=... -DVERSION=... -DPLATTFORM=... -P lizenzen.cmake

cmake_minimum_required(VERSION 3.25)

# Debian source package (a regular expression) -> the part it stands for, its license as Debian names
# it, the full text that license refers to in /usr/share/common-licenses, and the upstream project.
set(teile glibc gcc mingw llvm)
set(glibc_quelle "^(glibc|cross-toolchain-base)$")
set(glibc_name "GNU C Library (glibc)")
set(glibc_lizenz "LGPL-2.1+")
set(glibc_text LGPL-2.1)
set(glibc_de "GNU Lesser General Public License 2.1 oder spaeter; die Startdateien (crt*.o) mit einer Ausnahme, die Programme frei laesst")
set(glibc_en "GNU Lesser General Public License 2.1 or later; the start files (crt*.o) with an exception that leaves programs free")
set(gcc_quelle "^(gcc-[0-9]+|gcc-[0-9]+-cross|gcc-mingw-w64)$")
set(gcc_name "GCC runtime libraries (libstdc++, libgcc, libssp, crtbegin/crtend)")
set(gcc_lizenz "GPL-3+ with GCC-Runtime-Library exception")
set(gcc_text GPL-3)
set(gcc_de "GNU General Public License 3 oder spaeter mit der GCC Runtime Library Exception 3.1, die Programme frei laesst")
set(gcc_en "GNU General Public License 3 or later with the GCC Runtime Library Exception 3.1, which leaves programs free")
set(mingw_quelle "^mingw-w64$")
set(mingw_name "MinGW-w64 runtime (start code, C runtime, winpthreads, import libraries)")
set(mingw_lizenz "ZPL-2.1 and public-domain and Expat and BSD-3-clause")
set(mingw_text "")
set(mingw_de "Zope Public License 2.1, gemeinfreie Teile, MIT- und BSD-Vermerke (winpthreads)")
set(mingw_en "Zope Public License 2.1, parts in the public domain, MIT and BSD notices (winpthreads)")
set(llvm_quelle "^llvm-toolchain-[0-9]+$")
set(llvm_name "LLVM libc++ and libc++abi")
set(llvm_lizenz "Apache-2.0 with LLVM exception")
set(llvm_text Apache-2.0)
set(llvm_de "Apache License 2.0 mit der LLVM-Ausnahme, die Programme frei laesst")
set(llvm_en "Apache License 2.0 with the LLVM exception, which leaves programs free")

# The map names each input of the link: LOAD lines, and the archive members it took. An object file is
# always inside; an archive only if a member was taken. Inputs of the build's own are relative paths.
file(STRINGS "${KARTE}" zeilen REGEX "^(LOAD /|/)")
set(dateien)
foreach(zeile IN LISTS zeilen)
  # if() evaluates both sides of an OR, and the second would clear the first one's match.
  if(zeile MATCHES "^LOAD (/[^ ]+\\.o)$")
    list(APPEND dateien "${CMAKE_MATCH_1}")
  elseif(zeile MATCHES "^(/[^ (]+\\.a)\\(")
    list(APPEND dateien "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES dateien)

file(REMOVE_RECURSE "${ZIEL}")
file(MAKE_DIRECTORY "${ZIEL}/texte")
set(pakete)
foreach(datei IN LISTS dateien)
  file(REAL_PATH "${datei}" echt)
  execute_process(COMMAND dpkg-query -S "${echt}" OUTPUT_VARIABLE treffer RESULT_VARIABLE ergebnis ERROR_QUIET)
  if(NOT ergebnis EQUAL 0)
    execute_process(COMMAND dpkg-query -S "${datei}" OUTPUT_VARIABLE treffer RESULT_VARIABLE ergebnis ERROR_QUIET)
  endif()
  if(NOT ergebnis EQUAL 0 OR NOT treffer MATCHES "^([^:,]+)")
    message(FATAL_ERROR "${datei} is linked into the program, but no Debian package holds it")
  endif()
  set(paket "${CMAKE_MATCH_1}")
  get_filename_component(kurz "${datei}" NAME)
  if(NOT paket IN_LIST pakete)
    list(APPEND pakete ${paket})
    set(${paket}_dateien)
  endif()
  list(APPEND ${paket}_dateien ${kurz})
endforeach()

# Each package to its part; the parts in the order above, each with its packages and files.
foreach(teil IN LISTS teile)
  set(${teil}_pakete)
endforeach()
foreach(paket IN LISTS pakete)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package}\t\${Version}" ${paket}
                  OUTPUT_VARIABLE angaben RESULT_VARIABLE ergebnis ERROR_QUIET)
  string(REPLACE "\t" ";" angaben "${angaben}")
  list(GET angaben 0 quelle)
  list(GET angaben 1 ${paket}_version)
  set(${paket}_quelle ${quelle})
  set(gefunden "")
  foreach(teil IN LISTS teile)
    if(quelle MATCHES "${${teil}_quelle}")
      set(gefunden ${teil})
      list(APPEND ${teil}_pakete ${paket})
      break()
    endif()
  endforeach()
  if(NOT gefunden)
    list(JOIN ${paket}_dateien ", " namen)
    message(FATAL_ERROR "${namen} from the Debian package ${paket} (source ${quelle}) is linked into the program, "
                        "but verpackung/lizenzen.cmake names no license for it")
  endif()
  configure_file("/usr/share/doc/${paket}/copyright" "${ZIEL}/texte/${paket}.copyright" COPYONLY)
endforeach()

if(PLATTFORM STREQUAL "Windows")
  set(ordner "lizenzen\\")
else()
  set(ordner "lizenzen/")
endif()
set(text "${NAME} ${VERSION}: was im Programm steckt / what is inside the program
===============================================================================

Das Programm ist statisch gebunden. Ausser seinem eigenen Code (MIT-Lizenz,
siehe LICENSE oder copyright) enthaelt es Teile der Bibliotheken unten. Ihre vollstaendigen
Copyright-Vermerke und Lizenztexte stehen im Ordner ${ordner}

The program is linked statically. Besides its own code (MIT License, see
LICENSE or copyright) it holds
parts of the libraries below. Their complete copyright notices and license
texts are in the folder ${ordner}
")
file(READ "${LIZENZ}" mit)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${mit}")
set(eigenesCopyright "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n+$" "" mit "${mit}")
string(REGEX REPLACE "^MIT License\n\n" "" mit "${mit}")
string(REGEX REPLACE "\n\n" "\n.\n" mit "${mit}")
string(REPLACE "\n" "\n " mit "${mit}")
set(dep5 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${NAME}
Comment: /usr/bin/${NAME} is linked statically. Besides its own code it holds
 parts of the libraries named below, from the Debian packages of the toolchain
 that built it. Their complete copyright files are in
 /usr/share/doc/${NAME}/lizenzen/; BIBLIOTHEKEN.txt says where their sources are.

Files: *
Copyright: ${eigenesCopyright}
License: Expat
 ${mit}
")
foreach(teil IN LISTS teile)
  if(NOT ${teil}_pakete)
    continue()
  endif()
  string(APPEND text "\n${${teil}_name}\n")
  string(APPEND text "  Lizenz:  ${${teil}_de}\n  License: ${${teil}_en}\n")
  set(alleDateien)
  foreach(paket IN LISTS ${teil}_pakete)
    list(APPEND alleDateien ${${paket}_dateien})
    list(JOIN ${paket}_dateien ", " namen)
    string(APPEND text "  Debian: ${paket} ${${paket}_version} (Quellpaket/source package ${${paket}_quelle})\n"
                       "          ${namen}\n"
                       "          ${ordner}${paket}.copyright\n")
  endforeach()
  if(${teil}_text)
    string(APPEND text "  Lizenztext/License text: ${ordner}${${teil}_text}.txt\n")
    configure_file("/usr/share/common-licenses/${${teil}_text}" "${ZIEL}/texte/${${teil}_text}.txt" COPYONLY)
  endif()
  list(JOIN alleDateien " " namen)
  list(JOIN ${teil}_pakete ", " paketNamen)
  list(TRANSFORM ${teil}_pakete PREPEND " /usr/share/doc/${NAME}/lizenzen/" OUTPUT_VARIABLE vermerke)
  list(TRANSFORM vermerke APPEND ".copyright")
  list(JOIN vermerke "\n" vermerke)
  if(${teil}_text)
    set(volltext " On Debian systems, the complete text of the ${${teil}_text} is in\n /usr/share/common-licenses/${${teil}_text}.")
  else()
    set(volltext " The terms are in full in the copyright files named above.")
  endif()
  string(APPEND dep5 "
Files: ${namen}
Copyright: the authors named in
${vermerke}
License: ${${teil}_lizenz}
 ${${teil}_en}.
${volltext}
Comment: ${${teil}_name}, linked into /usr/bin/${NAME}, from the Debian packages ${paketNamen}.
")
endforeach()
string(APPEND text "
Quellen: jedes Debian-Paket oben kommt aus dem genannten Quellpaket, das
  \"apt-get source QUELLPAKET=VERSION\" holt; die Quellen dieses Programms sind
  die des Repositorys, aus dem dieses Paket stammt.
Sources: each Debian package above is built from the source package named;
  \"apt-get source SOURCEPACKAGE=VERSION\" fetches it. The sources of this
  program are those of the repository this package comes from.

Mit einer anderen C-Bibliothek neu bauen: die andere (oder geaenderte)
  Bibliothek installieren, dann wie im README dieses Programms
  \"cmake --preset default && cmake --build --preset default\". Der Bau ist
  reproduzierbar: mit denselben Werkzeugen ergibt derselbe Stand dieselben
  Bytes, so laesst sich jedes Paket nachpruefen.
Rebuilding with another C library: install the other (or a changed) library,
  then, as the README of this program says, \"cmake --preset default &&
  cmake --build --preset default\". The build is reproducible: the same commit
  with the same tools gives the same bytes, so every package can be checked.
")

file(WRITE "${ZIEL}/BIBLIOTHEKEN.txt" "${text}")
file(WRITE "${ZIEL}/copyright" "${dep5}")
