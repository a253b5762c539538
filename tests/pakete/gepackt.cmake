# The fixture of every test that reads a package: fails unless each package of the build is there and
# no older than the program, and names the command that makes them; then unpacks the archive into a
# folder of its own, its top folder left out, for the tests that read the program as it ships.
#   cmake -DPAKETE=PACKAGE;... -DPROGRAMM=PROGRAM -DENTPACKT=FOLDER -DBEFEHL=COMMAND -P gepackt.cmake
#   (the first package is the archive)
foreach(paket IN LISTS PAKETE)
  if(NOT EXISTS "${paket}" OR NOT EXISTS "${paket}.sha256")
    message(FATAL_ERROR "${paket} is missing: make the packages with\n  ${BEFEHL}")
  endif()
  # cpack leaves a package whose bytes it made again as it was, its time too, but writes its sum anew:
  # the sum tells when it was packed. Newer one way only, to the file system's resolution.
  if("${PROGRAMM}" IS_NEWER_THAN "${paket}.sha256" AND NOT "${paket}.sha256" IS_NEWER_THAN "${PROGRAMM}")
    message(FATAL_ERROR "${paket} is older than ${PROGRAMM}: make the packages anew with\n  ${BEFEHL}")
  endif()
endforeach()
list(GET PAKETE 0 archiv)
file(REMOVE_RECURSE "${ENTPACKT}" "${ENTPACKT}.neu")
file(MAKE_DIRECTORY "${ENTPACKT}.neu")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${archiv}" WORKING_DIRECTORY "${ENTPACKT}.neu"
                RESULT_VARIABLE ergebnis)
file(GLOB oben LIST_DIRECTORIES true "${ENTPACKT}.neu/*")
list(LENGTH oben anzahl)
if(NOT ergebnis EQUAL 0 OR NOT anzahl EQUAL 1)
  message(FATAL_ERROR "${archiv} does not unpack into one folder")
endif()
file(RENAME "${oben}" "${ENTPACKT}")
file(REMOVE_RECURSE "${ENTPACKT}.neu")
message(STATUS "Packed, no older than the program: ${PAKETE}")
