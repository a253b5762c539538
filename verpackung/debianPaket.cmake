# Run by cpack's External generator once it has installed the package's files under usr/ in its staging
# folder: makes a .deb of them for each Debian architecture the program runs on, with dpkg-deb, the
# tool made for it. Beside the program, what Debian asks of a package: the machine-readable copyright,
# the changelog and the manual page compressed without a name or a time in their gzip headers, the
# md5sums, lintian's overrides, and a control file that names the C library's sources (Built-Using).
# The same files give the same bytes: every file gets mode 644 or 755 and the time SOURCE_DATE_EPOCH
# (paketzeit.cmake sets it), and dpkg-deb --root-owner-group writes them in the order of their names,
# owned by root, with that time in the ar headers too.
set(wurzel "${CPACK_TEMPORARY_DIRECTORY}")
set(doku "${wurzel}/usr/share/doc/seitenpruefung")

# The Debian version (upstream and revision) is the changelog's top entry's, which the build holds to
# project()'s (Verpackung.cmake).
set(VERSION "${CPACK_DEBIAN_VERSION}")
file(READ "${CPACK_LIZENZEN}/debian/built-using" BUILT_USING)
if(NOT BUILT_USING)
  message(FATAL_ERROR "The link's map names no C library from a Debian package: no Built-Using for the .deb")
endif()
set(BETREUER "${CPACK_BETREUER}")
include("${CPACK_QUELLEN}/verpackung/paketarten.cmake")

# The copyright holds the program's license in full, and Debian keeps the texts of the libraries'
# licenses in /usr/share/common-licenses: the archives' copies of them (lizenzen/*.txt) stay out.
file(REMOVE "${doku}/LICENSE")
file(GLOB kopien "${doku}/lizenzen/*.txt")
file(REMOVE ${kopien})
foreach(datei copyright BIBLIOTHEKEN.txt)
  configure_file("${CPACK_LIZENZEN}/debian/${datei}" "${doku}/${datei}" COPYONLY)
endforeach()
configure_file("${CPACK_QUELLEN}/verpackung/changelog" "${doku}/changelog.Debian" COPYONLY)
# lintian's overrides, each with the comment above it that says why. GNU strip keeps the compiler's
# .comment section, LLVM's (of the clang build) removes it: where the program has none, its override
# would be one that nothing uses.
file(READ "${CPACK_QUELLEN}/verpackung/lintian-overrides" overrides)
file(STRINGS "${wurzel}/usr/bin/seitenpruefung" kommentar REGEX "^\\.comment$" LIMIT_COUNT 1)
if(NOT kommentar)
  string(REGEX REPLACE "(#[^\n]*\n)*seitenpruefung: binary-has-unneeded-section \\.comment[^\n]*\n" ""
         overrides "${overrides}")
endif()
file(WRITE "${wurzel}/usr/share/lintian/overrides/seitenpruefung" "${overrides}")
foreach(datei "${doku}/changelog.Debian" "${wurzel}/usr/share/man/man1/seitenpruefung.1")
  execute_process(COMMAND gzip -9nf "${datei}" RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${datei}")
  endif()
endforeach()
file(CHMOD_RECURSE "${wurzel}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD "${wurzel}/usr/bin/seitenpruefung" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Installed-Size and md5sums as dpkg-gencontrol and dh_md5sums write them: each file's size in KiB
# rounded up, and 1 for each folder; the sums of the files in the order of their names.
file(GLOB_RECURSE dateien LIST_DIRECTORIES true RELATIVE "${wurzel}" "${wurzel}/*")
list(SORT dateien)
set(GROESSE 0)
set(summen "")
foreach(datei IN LISTS dateien)
  if(IS_DIRECTORY "${wurzel}/${datei}")
    math(EXPR GROESSE "${GROESSE} + 1")
  else()
    file(SIZE "${wurzel}/${datei}" bytes)
    math(EXPR GROESSE "${GROESSE} + (${bytes} + 1023) / 1024")
    file(MD5 "${wurzel}/${datei}" summe)
    string(APPEND summen "${summe}  ${datei}\n")
  endif()
endforeach()
file(WRITE "${wurzel}/DEBIAN/md5sums" "${summen}")

# The packages go straight into the packages' folder, each with its sum in the form of sha256sum, as
# cpack writes it for the archives.
file(MAKE_DIRECTORY "${CPACK_PAKETE}")
foreach(ARCHITEKTUR IN LISTS CPACK_DEBIAN_ARCHITEKTUREN)
  configure_file("${CPACK_QUELLEN}/verpackung/control.in" "${wurzel}/DEBIAN/control" @ONLY)
  file(CHMOD_RECURSE "${wurzel}/DEBIAN" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # dpkg-deb keeps the times of files older than SOURCE_DATE_EPOCH: every file gets that time.
  execute_process(COMMAND find "${wurzel}" -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                  RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "The files of the .deb could not be given the time SOURCE_DATE_EPOCH")
  endif()
  paketName(deb name DEBIAN ${VERSION} ARCH ${ARCHITEKTUR})
  set(paket "${CPACK_PAKETE}/${name}")
  # gzip rather than xz: its bytes do not depend on how many threads the machine has.
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -z9 --build "${wurzel}" "${paket}"
                  RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not make ${paket}")
  endif()
  file(SHA256 "${paket}" summe)
  file(WRITE "${paket}.sha256" "${summe}  ${name}\n")
endforeach()
