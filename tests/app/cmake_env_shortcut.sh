#!/bin/sh
# Stands in for cmake as CPack's CMAKE_COMMAND while the test .deb is made. CPack's DEB
# generator runs `cmake -E env LC_ALL=C file ./<path>` once for every installed file to find
# the programs dpkg-shlibdeps must read: with the sample course that is some 1300 starts of
# cmake, two thirds of the package's time. `env` runs the same command in a fraction of that;
# every other use of cmake goes to cmake itself, so the package comes out the same.
if [ "$1" = -E ] && [ "$2" = env ]; then
  shift 2
  exec env "$@"
fi
exec "$COURSE_REAL_CMAKE" "$@"
