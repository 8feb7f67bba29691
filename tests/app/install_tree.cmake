# Installs the build into a fresh DESTDIR with prefix /usr, as a package would lay it out.
# cmake -DBUILD=<build dir> -DDEST=<destdir> -P install_tree.cmake
file(REMOVE_RECURSE ${DEST})
set(ENV{DESTDIR} ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} into ${DEST} failed: ${status}")
endif()
