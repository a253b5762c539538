# Read by cpack before it packs: every file in a package gets the time of the last commit, unless
# SOURCE_DATE_EPOCH says otherwise. Outside a git checkout the files keep their own times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${CPACK_QUELLEN}"
                  OUTPUT_VARIABLE zeit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE ergebnis)
  if(ergebnis EQUAL 0 AND zeit MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${zeit}")
  endif()
endif()
