# Makes the .deb from the build into a fresh folder, once for all the tests that read it.
# cmake -DBUILD=<build dir> -DOUT=<folder> -DCPACK=<cpack> -P deb_package.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(GLOB debs ${OUT}/*.deb)
if(NOT status EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${said}")
endif()
