# Run by cpack once it has made the packages, before it sums them: writes each archive anew with
# nachpacken.py. The .deb is already written so by dpkg-deb (debianPaket.cmake).
if(CPACK_GENERATOR STREQUAL "External")
  return()
endif()
message(STATUS "Rewriting the packages with ${CPACK_PYTHON}")
foreach(paket IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND "${CPACK_PYTHON}" "${CPACK_NACHPACKEN}" "${paket}" RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "nachpacken.py failed on ${paket}")
  endif()
endforeach()
