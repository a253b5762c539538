# Gathers the notices of every library that the link took into the program, from the link map and the
# Debian packages of the toolchain, and writes into ZIEL:
#   BIBLIOTHEKEN.txt  what is inside, its licenses, where its sources are, how to rebuild (German and English)
#   texte/            each package's own copyright file, and the license texts they refer to
#   debian/           for the .deb: the same BIBLIOTHEKEN.txt, but pointing at the license texts that every
#                     Debian system keeps in /usr/share/common-licenses instead of copies; the copyright in
#                     Debian's machine-readable format; built-using, the source packages and versions of the
#                     C library inside, for the control file's Built-Using
#   seite/            for the page, which shows each notice under its file's name: the same notes, once in
#                     German (BIBLIOTHEKEN.txt) and once in English (LIBRARIES.txt), so that each can be
#                     marked in its language, naming the notices as the page's sections
# A library from a package whose source is not named below fails the build: none slips in unnamed.
#   cmake -DKARTE=MAP -DZIEL=DIR -DLIZENZ=LICENSE -DNAME=... -DVERSION=... -DPLATTFORM=... -DPRESET=...
#         -P lizenzen.cmake          (PRESET: the preset that configured the build)

cmake_minimum_required(VERSION 3.25)

# Debian source package (a regular expression, with the names of Debian 12 and 13: the cross runtimes of
# the ports, armel among them, have sources of their own) -> the part it stands for, its license as Debian names
# it, the full text that license refers to in /usr/share/common-licenses, and the upstream project.
set(teile glibc gcc mingw llvm wasi)
set(glibc_quelle "^(glibc|cross-toolchain-base|cross-toolchain-base-ports)$")
set(glibc_name "GNU C Library (glibc)")
set(glibc_lizenz "LGPL-2.1+")
set(glibc_text LGPL-2.1)
set(glibc_de "GNU Lesser General Public License 2.1 oder spaeter; die Startdateien (crt*.o) mit einer Ausnahme, die Programme frei laesst")
set(glibc_en "GNU Lesser General Public License 2.1 or later; the start files (crt*.o) with an exception that leaves programs free")
set(gcc_quelle "^(gcc-[0-9]+|gcc-[0-9]+-cross|gcc-[0-9]+-cross-ports|gcc-mingw-w64)$")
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
set(llvm_name "LLVM libc++ and libc++abi (and for WebAssembly the compiler-rt builtins)")
set(llvm_lizenz "Apache-2.0 with LLVM exception")
set(llvm_text Apache-2.0)
set(llvm_de "Apache License 2.0 mit der LLVM-Ausnahme, die Programme frei laesst")
set(llvm_en "Apache License 2.0 with the LLVM exception, which leaves programs free")
set(wasi_quelle "^wasi-libc$")
set(wasi_name "WASI C library (wasi-libc, with parts of musl)")
set(wasi_lizenz "CC0-1.0 and Expat and BSD-2-clause and Apache-2.0")
set(wasi_text CC0-1.0)
set(wasi_de "CC0 1.0 (gemeinfrei), die Teile aus musl unter der MIT-Lizenz, BSD-2-Klausel-Vermerke")
set(wasi_en "CC0 1.0 (public domain), the parts from musl under the MIT License, BSD 2-clause notices")

# The map names each input of the link. GNU ld's: LOAD lines, and the archive members it took. An object
# file is always inside; an archive only if a member was taken. wasm-ld's: each piece of the program in
# a column of its own, with the object or archive member it came from. Inputs of the build's own are
# relative paths.
file(STRINGS "${KARTE}" zeilen REGEX "^(LOAD /|/| +[-0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +/)")
set(dateien)
foreach(zeile IN LISTS zeilen)
  # if() evaluates both sides of an OR, and the second would clear the first one's match.
  if(zeile MATCHES "^LOAD (/[^ ]+\\.o)$")
    list(APPEND dateien "${CMAKE_MATCH_1}")
  elseif(zeile MATCHES "^(/[^ (]+\\.a)\\(")
    list(APPEND dateien "${CMAKE_MATCH_1}")
  elseif(zeile MATCHES "^ +[-0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +(/[^ (:]+\\.[ao])[(:]")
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
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package}\t\${Version}\t\${source:Version}" ${paket}
                  OUTPUT_VARIABLE angaben RESULT_VARIABLE ergebnis ERROR_QUIET)
  string(REPLACE "\t" ";" angaben "${angaben}")
  list(GET angaben 0 quelle)
  list(GET angaben 1 ${paket}_version)
  list(GET angaben 2 ${paket}_quellversion)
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
set(kopf "${NAME} ${VERSION}: was im Programm steckt / what is inside the program
===============================================================================

Das Programm ist statisch gebunden. Ausser seinem eigenen Code (MIT-Lizenz,
siehe LICENSE oder copyright) enthaelt es Teile der Bibliotheken unten. Ihre vollstaendigen
Copyright-Vermerke stehen im Ordner ${ordner}, WO_DE

The program is linked statically. Besides its own code (MIT License, see
LICENSE or copyright) it holds
parts of the libraries below. Their complete copyright notices are in the
folder ${ordner}, WO_EN
")
string(REPLACE "WO_DE" "die Lizenztexte daneben." text "${kopf}")
string(REPLACE "WO_EN" "the license texts beside them." text "${text}")
string(REPLACE "WO_DE" "die Lizenztexte in\n/usr/share/common-licenses." debianText "${kopf}")
string(REPLACE "WO_EN" "the license texts in\n/usr/share/common-licenses." debianText "${debianText}")
file(READ "${LIZENZ}" mit)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${mit}")
set(eigenesCopyright "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n+$" "" mit "${mit}")
string(REGEX REPLACE "^MIT License\n\n" "" mit "${mit}")
string(REGEX REPLACE "\n\n" "\n.\n" mit "${mit}")
string(REPLACE "\n" "\n " mit "${mit}")
# Debian's format: Files paragraphs for the sources, whose paths are those of this program's own
# repository. The libraries are no files of these sources: the header names the licenses of the
# program as a whole, and a paragraph for each of them says which library of which Debian package it
# covers.
set(lizenzen Expat)
set(absaetze)
set(seiteDe)
set(seiteEn)
foreach(teil IN LISTS teile)
  if(NOT ${teil}_pakete)
    continue()
  endif()
  set(absatz "\n${${teil}_name}\n  Lizenz:  ${${teil}_de}\n  License: ${${teil}_en}\n")
  set(teilDateien)
  set(teilVermerke)
  foreach(paket IN LISTS ${teil}_pakete)
    list(JOIN ${paket}_dateien ", " namen)
    string(APPEND absatz "  Debian: ${paket} ${${paket}_version} (Quellpaket/source package ${${paket}_quelle})\n"
                         "          ${namen}\n"
                         "          ${ordner}${paket}.copyright\n")
    list(JOIN ${paket}_dateien " " namen)
    string(APPEND teilVermerke "\n .\n From the Debian package ${paket}: ${namen}. Its copyright file:"
                               "\n /usr/share/doc/${NAME}/lizenzen/${paket}.copyright")
  endforeach()
  string(APPEND text "${absatz}")
  string(APPEND debianText "${absatz}")
  string(APPEND seiteDe "\n${${teil}_name}\n  Lizenz: ${${teil}_de}\n")
  string(APPEND seiteEn "\n${${teil}_name}\n  License: ${${teil}_en}\n")
  foreach(paket IN LISTS ${teil}_pakete)
    list(JOIN ${paket}_dateien ", " namen)
    string(APPEND seiteDe "  Debian-Paket ${paket} ${${paket}_version} (Quellpaket ${${paket}_quelle}): ${namen};\n"
                          "    Copyright-Vermerke: ${paket}.copyright\n")
    string(APPEND seiteEn "  Debian package ${paket} ${${paket}_version} (source package ${${paket}_quelle}): ${namen};\n"
                          "    copyright notices: ${paket}.copyright\n")
  endforeach()
  if(${teil}_text)
    string(APPEND seiteDe "  Lizenztext: ${${teil}_text}.txt\n")
    string(APPEND seiteEn "  License text: ${${teil}_text}.txt\n")
  endif()
  if(${teil}_text)
    string(APPEND text "  Lizenztext/License text: ${ordner}${${teil}_text}.txt\n")
    string(APPEND debianText "  Lizenztext/License text: /usr/share/common-licenses/${${teil}_text}\n")
    configure_file("/usr/share/common-licenses/${${teil}_text}" "${ZIEL}/texte/${${teil}_text}.txt" COPYONLY)
    set(volltext "On Debian systems, the complete text of the ${${teil}_text} is in\n /usr/share/common-licenses/${${teil}_text}.")
  else()
    set(volltext "The terms are in full in the copyright files named above.")
  endif()
  list(APPEND lizenzen "${${teil}_lizenz}")
  string(APPEND absaetze "
License: ${${teil}_lizenz}
 ${${teil}_name}, linked into /usr/bin/${NAME}:
 ${${teil}_en}.${teilVermerke}
 .
 ${volltext}
")
endforeach()
list(JOIN lizenzen " and " lizenzen)
set(dep5 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${NAME}
License: ${lizenzen}
Comment: /usr/bin/${NAME} is linked statically. Besides its own code it holds
 parts of the libraries named in the License paragraphs below, from the Debian
 packages of the toolchain that built it. Their complete copyright files are in
 /usr/share/doc/${NAME}/lizenzen/; BIBLIOTHEKEN.txt says where their sources are.

Files: *
Copyright: ${eigenesCopyright}
License: Expat
 ${mit}
${absaetze}")

# The C library is the one part whose license asks that its sources be had: the .deb names its source
# package and version (Built-Using).
set(builtUsing)
foreach(paket IN LISTS glibc_pakete)
  list(APPEND builtUsing "${${paket}_quelle} (= ${${paket}_quellversion})")
endforeach()
list(REMOVE_DUPLICATES builtUsing)
list(JOIN builtUsing ", " builtUsing)

set(schluss "
Quellen: jedes Debian-Paket oben kommt aus dem genannten Quellpaket, das
  \"apt-get source QUELLPAKET=VERSION\" holt; die Quellen dieses Programms sind
  die des Repositorys, aus dem dieses Paket stammt.
Sources: each Debian package above is built from the source package named;
  \"apt-get source SOURCEPACKAGE=VERSION\" fetches it. The sources of this
  program are those of the repository this package comes from.

Mit einer anderen C-Bibliothek neu bauen: die andere (oder geaenderte)
  Bibliothek installieren, dann wie im README dieses Programms
  \"cmake --preset ${PRESET} && cmake --build --preset ${PRESET}\". Der Bau ist
  reproduzierbar: mit denselben Werkzeugen ergibt derselbe Stand dieselben
  Bytes, so laesst sich jedes Paket nachpruefen.
Rebuilding with another C library: install the other (or a changed) library,
  then, as the README of this program says, \"cmake --preset ${PRESET} &&
  cmake --build --preset ${PRESET}\". The build is reproducible: the same commit
  with the same tools gives the same bytes, so every package can be checked.
")

file(WRITE "${ZIEL}/BIBLIOTHEKEN.txt" "${text}${schluss}")
file(WRITE "${ZIEL}/seite/BIBLIOTHEKEN.txt" "${NAME} ${VERSION}: was im Programm steckt

Das Programm ist statisch gebunden. Außer seinem eigenen Code (MIT-Lizenz, unter LICENSE) enthält es
Teile der Bibliotheken unten. Ihre vollständigen Copyright-Vermerke und Lizenztexte stehen auf dieser
Seite, jeder unter dem Namen seiner Datei.
${seiteDe}
Quellen: Jedes Debian-Paket oben kommt aus dem genannten Quellpaket, das
\"apt-get source QUELLPAKET=VERSION\" holt; die Quellen dieses Programms sind die des Repositorys, aus dem
diese Seite stammt. Mit einer anderen C-Bibliothek neu bauen: die andere (oder geänderte) Bibliothek
installieren, dann wie im README dieses Programms \"cmake --preset ${PRESET} && cmake --build --preset ${PRESET}\".
Der Bau ist reproduzierbar: Mit denselben Werkzeugen ergibt derselbe Stand dieselben Bytes.
")
file(WRITE "${ZIEL}/seite/LIBRARIES.txt" "${NAME} ${VERSION}: what is inside the program

The program is linked statically. Besides its own code (MIT License, under LICENSE) it holds parts of
the libraries below. Their complete copyright notices and license texts are on this page, each under
the name of its file.
${seiteEn}
Sources: each Debian package above is built from the source package named, which
\"apt-get source SOURCEPACKAGE=VERSION\" fetches; the sources of this program are those of the repository
this page comes from. Rebuilding with another C library: install the other (or a changed) library, then,
as the README of this program says, \"cmake --preset ${PRESET} && cmake --build --preset ${PRESET}\". The
build is reproducible: the same commit with the same tools gives the same bytes.
")
file(WRITE "${ZIEL}/debian/BIBLIOTHEKEN.txt" "${debianText}${schluss}")
file(WRITE "${ZIEL}/debian/copyright" "${dep5}")
file(WRITE "${ZIEL}/debian/built-using" "${builtUsing}")
