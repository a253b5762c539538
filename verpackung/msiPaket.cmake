# Run by cpack's External generator for Windows: the Windows Installer package,
# seitenpruefung-<version>-win64.msi, made by msiPacken.py from the files that cpack staged for it (the
# files of the zip), into the packages' folder with its sum in the form of sha256sum.
include("${CPACK_QUELLEN}/verpackung/paketarten.cmake")
paketName(msi name VERSION ${CPACK_PACKAGE_VERSION})
file(MAKE_DIRECTORY "${CPACK_PAKETE}")
execute_process(COMMAND "${CPACK_PYTHON}" "${CPACK_MSI_PACKEN}" "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_PAKETE}/${name}"
                        "${CPACK_PACKAGE_VERSION}"
                RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "msiPacken.py could not make ${name}")
endif()
file(SHA256 "${CPACK_PAKETE}/${name}" summe)
file(WRITE "${CPACK_PAKETE}/${name}.sha256" "${summe}  ${name}\n")
