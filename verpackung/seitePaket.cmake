# Run by cpack's External generator for the WebAssembly build. The page, which holds the program, its
# console and every notice, is a package of its own, seitenpruefung-<version>.html; the web folder is
# another, seitenpruefung-<version>-web.zip, with the folder seitenpruefung/ inside, so that it keeps
# its address from one version to the next. Both are written into the packages' folder, each with its
# sum in the form of sha256sum, as cpack writes it for the archives; the zip written anew by
# nachpacken.py, as the other archives.
function(paket name)
  file(SHA256 "${CPACK_PAKETE}/${name}" summe)
  file(WRITE "${CPACK_PAKETE}/${name}.sha256" "${summe}  ${name}\n")
endfunction()
file(MAKE_DIRECTORY "${CPACK_PAKETE}")
include("${CPACK_QUELLEN}/verpackung/paketarten.cmake")
paketName(seite seite VERSION ${CPACK_PACKAGE_VERSION})
configure_file("${CPACK_SEITE}" "${CPACK_PAKETE}/${seite}" COPYONLY)
paket(${seite})

paketName(web zip VERSION ${CPACK_PACKAGE_VERSION})
get_filename_component(oben "${CPACK_WEB}" DIRECTORY)
file(REMOVE "${CPACK_PAKETE}/${zip}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${CPACK_PAKETE}/${zip}" --format=zip seitenpruefung
                WORKING_DIRECTORY "${oben}" RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "The web folder ${CPACK_WEB} could not be zipped")
endif()
execute_process(COMMAND "${CPACK_PYTHON}" "${CPACK_NACHPACKEN}" "${CPACK_PAKETE}/${zip}" RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "nachpacken.py failed on ${zip}")
endif()
paket(${zip})
