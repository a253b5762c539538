# The version stands in project() alone; the build itself holds the Debian changelog to it, and writes it
# into the manual page. What names it besides, written by hand, must name the same one, or this fails and
# says where: the version that the program built without CMake gives, and every package name or version
# in the README and the docs.
#   cmake -DVERSION=... -DQUELLE=SOURCE_FOLDER -P version.cmake
string(REPLACE "." "\\." muster "${VERSION}")
set(fehler "")
file(STRINGS "${QUELLE}/seitenpruefung/main.cpp" ohneCMake REGEX "define SEITENPRUEFUNG_VERSION")
if(NOT ohneCMake MATCHES "\"${muster}\"")
  string(APPEND fehler "seitenpruefung/main.cpp: the version without CMake is another: ${ohneCMake}\n")
endif()
# A package's name, or the program's answer to --version.
file(GLOB doku RELATIVE "${QUELLE}" "${QUELLE}/README.md" "${QUELLE}/docs/*.md")
foreach(datei IN LISTS doku)
  file(STRINGS "${QUELLE}/${datei}" zeilen REGEX "seitenpruefung[-_ ][0-9]+\\.[0-9]+\\.[0-9]+")
  foreach(zeile IN LISTS zeilen)
    string(REGEX MATCHALL "seitenpruefung[-_ ][0-9]+\\.[0-9]+\\.[0-9]+" genannte "${zeile}")
    foreach(genannt IN LISTS genannte)
      string(SUBSTRING "${genannt}" 15 -1 version)
      if(NOT version STREQUAL VERSION)
        string(APPEND fehler "${datei}: names ${genannt}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(fehler)
  message(FATAL_ERROR "Not the version ${VERSION} of project():\n${fehler}")
endif()
message(STATUS "main.cpp and ${doku} name version ${VERSION}")
