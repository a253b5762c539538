# Run by cpack once it has installed a package's files into its staging folder, before it packs them.
# The Linux archive: the notes and the answers of their examples at its top, so that the examples work
# from the unpacked folder. (The .deb's own files are added by debianPaket.cmake.)
if(CPACK_GENERATOR STREQUAL "TGZ")
  foreach(datei LIESMICH.txt antworten.txt)
    file(RENAME "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/share/doc/seitenpruefung/${datei}"
         "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${datei}")
  endforeach()
endif()
