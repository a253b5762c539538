# Run by cpack's External generator for the WebAssembly build: the page, which holds the program, its
# console and every notice, is a package of its own, seitenpruefung-<version>.html, written into the
# packages' folder with its sum in the form of sha256sum, as cpack writes it for the archives.
set(name "seitenpruefung-${CPACK_PACKAGE_VERSION}.html")
file(MAKE_DIRECTORY "${CPACK_PAKETE}")
configure_file("${CPACK_SEITE}" "${CPACK_PAKETE}/${name}" COPYONLY)
file(SHA256 "${CPACK_PAKETE}/${name}" summe)
file(WRITE "${CPACK_PAKETE}/${name}.sha256" "${summe}  ${name}\n")
