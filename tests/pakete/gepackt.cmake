# The fixture of every test that reads a package: fails unless each package of the build is there and
# no older than the program, and names the command that makes them; then unpacks the archive into a
# folder of its own, its top folder left out, for the tests that read the program as it ships.
#   cmake -DPAKETE=PACKAGE;... -DPROGRAMM=PROGRAM -DENTPACKT=FOLDER -DBEFEHL=COMMAND [-DWEB=ZIP
#         -DWEBORDNER=FOLDER] -P gepackt.cmake
#   (the first package is the archive; WEB, one of them, the web folder, unpacked into WEBORDNER)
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
# ARCHIV unpacked into ZIEL, its one top folder left out.
function(entpacken archiv ziel)
  file(REMOVE_RECURSE "${ziel}" "${ziel}.neu")
  file(MAKE_DIRECTORY "${ziel}.neu")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${archiv}" WORKING_DIRECTORY "${ziel}.neu"
                  RESULT_VARIABLE ergebnis)
  file(GLOB oben LIST_DIRECTORIES true "${ziel}.neu/*")
  list(LENGTH oben anzahl)
  if(NOT ergebnis EQUAL 0 OR NOT anzahl EQUAL 1)
    message(FATAL_ERROR "${archiv} does not unpack into one folder")
  endif()
  file(RENAME "${oben}" "${ziel}")
  file(REMOVE_RECURSE "${ziel}.neu")
endfunction()
list(GET PAKETE 0 archiv)
entpacken("${archiv}" "${ENTPACKT}")
# The web folder, where the build has one, for the tests of the web app.
if(WEB)
  entpacken("${WEB}" "${WEBORDNER}")
endif()
message(STATUS "Packed, no older than the program: ${PAKETE}")
