# Read by cpack before it packs each package. The same commit must give the same bytes, whoever packs
# it: every file gets the time of the last commit (or SOURCE_DATE_EPOCH, where it is set), and
# nachpacken.py needs Python. Without either, cpack stops here with the reason, instead of making a
# package that is quietly different.
# `cpack -B DIR` packs into DIR, as cpack does elsewhere; without it, the packages go to the build's
# pakete/.
if(NOT CPACK_PACKAGE_DIRECTORY STREQUAL CPACK_BAU)
  set(CPACK_OUTPUT_FILE_PREFIX "${CPACK_PACKAGE_DIRECTORY}")
endif()
# The archives hold bin/ and share/ at their top; the .deb, which debianPaket.cmake makes from the
# External generator's staging folder, holds them under usr/. debianPaket.cmake writes it into the
# packages' folder; the generator's own description goes into cpack's working folder.
if(CPACK_GENERATOR STREQUAL "External")
  set(CPACK_BESCHREIBUNG "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/External")
  if(CPACK_DEBIAN_ARCHITEKTUREN)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  endif()
  set(CPACK_PAKETE "${CPACK_OUTPUT_FILE_PREFIX}")
  set(CPACK_OUTPUT_FILE_PREFIX "${CPACK_BESCHREIBUNG}")
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${CPACK_QUELLEN}"
                  OUTPUT_VARIABLE zeit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE gitSagt
                  RESULT_VARIABLE ergebnis)
  if(NOT ergebnis MATCHES "^[0-9]+$")
    set(gitSagt "git could not be run: ${ergebnis} (apt-get install git)")
  endif()
  if(NOT ergebnis EQUAL 0 OR NOT zeit MATCHES "^[0-9]+$")
    # git's own words: no checkout, or a checkout that it refuses, such as one that another user owns.
    message(FATAL_ERROR "Packing takes the time of the last commit of ${CPACK_QUELLEN}, and git gave none:\n"
                        "${gitSagt}\nOr set SOURCE_DATE_EPOCH to the time the packages shall carry, in "
                        "seconds since 1970.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${zeit}")
endif()
if(NOT CPACK_PYTHON)
  message(FATAL_ERROR "Packing needs Python 3 to write each package in one order and with one owner "
                      "(apt-get install python3); then configure the build again.")
endif()
