# Run by cpack once it has installed a package's files into its staging folder, before it packs them.
# The Linux archive: the notes and the answers of their examples at its top, so that the examples work
# from the unpacked folder.
if(CPACK_GENERATOR STREQUAL "TGZ")
  foreach(datei LIESMICH.txt antworten.txt)
    file(RENAME "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/share/doc/seitenpruefung/${datei}"
         "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${datei}")
  endforeach()
  return()
endif()
# For the .deb: what Debian asks of a package beside the program. The machine-readable copyright names
# every library inside the program; the changelog and the manual page are compressed, without a name
# or a time in the gzip header; lintian's overrides say why a static program is right here.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(wurzel "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doku "${wurzel}/share/doc/seitenpruefung")
configure_file("${CPACK_LIZENZEN}/copyright" "${doku}/copyright" COPYONLY)
configure_file("${CPACK_QUELLEN}/verpackung/changelog" "${doku}/changelog.Debian" COPYONLY)
configure_file("${CPACK_QUELLEN}/verpackung/lintian-overrides" "${wurzel}/share/lintian/overrides/seitenpruefung"
               COPYONLY)
# The copyright holds the program's license in full.
file(REMOVE "${doku}/LICENSE")
foreach(datei "${doku}/changelog.Debian" "${wurzel}/share/man/man1/seitenpruefung.1")
  execute_process(COMMAND gzip -9nf "${datei}" RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${datei}")
  endif()
endforeach()
