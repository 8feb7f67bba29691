# Makes the .deb from the build into a fresh folder, once for all the tests that read it.
# cmake -DBUILD=<build dir> -DOUT=<folder> -DCPACK=<cpack> -DSHORTCUT=<cmake_env_shortcut.sh>
#       -P deb_package.cmake
# CPack's own uses of `cmake -E env` go through the shortcut (see there): the same commands,
# run without starting cmake for each installed file.
file(REMOVE_RECURSE ${OUT})
set(ENV{COURSE_REAL_CMAKE} ${CMAKE_COMMAND})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT} -D CMAKE_COMMAND=${SHORTCUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(GLOB debs ${OUT}/*.deb)
if(NOT status EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${said}")
endif()
