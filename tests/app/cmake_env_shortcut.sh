#!/bin/sh
# Stands in for cmake as CPack's CMAKE_COMMAND while the test .deb is made. CPack's DEB
# generator runs `cmake -E env LC_ALL=C file ./<path>` once for every installed file to find
# the programs dpkg-shlibdeps must read: with the sample course that is some 1300 starts of
# cmake, two thirds of the package's time. Here the shell sets the variables and runs the
# command itself, as `cmake -E env` does; any other use of cmake, and an `env` with options,
# goes to cmake itself, so the package comes out the same.
if [ "$1" = -E ] && [ "$2" = env ]; then
  shift 2
  while [ $# -gt 0 ]; do
    case "$1" in
      -*) exec "$COURSE_REAL_CMAKE" -E env "$@" ;;
      *=*) export "$1"; shift ;;
      *) break ;;
    esac
  done
  exec "$@"
fi
exec "$COURSE_REAL_CMAKE" "$@"
