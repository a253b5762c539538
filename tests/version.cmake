# The version stands in project() alone; the manual page and the Debian changelog, written by hand, must
# name the same one, or this fails and says where.
#   cmake -DVERSION=... -DSEITE=seitenpruefung.1 -DCHANGELOG=changelog -P version.cmake
string(REPLACE "." "\\." muster "${VERSION}")
file(STRINGS "${SEITE}" kopf REGEX "^\\.TH ")
if(NOT kopf MATCHES "\"seitenpruefung ${muster}\"")
  message(FATAL_ERROR "${SEITE}: the header names another version than ${VERSION}: ${kopf}")
endif()
file(STRINGS "${CHANGELOG}" eintrag LIMIT_COUNT 1)
if(NOT eintrag MATCHES "^seitenpruefung \\(${muster}-[0-9]+\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the newest entry names another version than ${VERSION}: ${eintrag}")
endif()
message(STATUS "The manual page and the Debian changelog name version ${VERSION}")
