# Include folders that keep the layers apart. Code includes headers by their path from the tree's
# root ("media/clip.hpp"), but the root itself is on no include path: each source folder's headers
# are linked, one by one, into a folder of their own in the build tree,
#   <build>/headers/<folder with _ for />/<folder>/<header> -> <source>/<folder>/<header>
# and a target puts on its include path the folders of its own code only (PUBLIC for a library,
# PRIVATE for a program). A target thus sees its own headers and those of the targets it links:
# media/ including "shell/unit_menu.hpp" doesn't compile. Only a folder's own headers are linked,
# not its subfolders', so media/ doesn't see media/sdl/ either. A header added or removed is
# picked up by the next build (the folder's glob is checked on every build).
#
#   course_include_folders(<target> <folder>...)    folders as paths from the tree's root
#
# COURSE_SOURCE_ROOT is the tree's root (the desktop project's source folder; web/ sets its own).
function(course_include_folders target)
  if(NOT COURSE_SOURCE_ROOT)
    message(FATAL_ERROR "course_include_folders: COURSE_SOURCE_ROOT is not set")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  foreach(folder ${ARGN})
    string(REPLACE "/" "_" name ${folder})
    set(include_root ${CMAKE_BINARY_DIR}/headers/${name})
    # Each folder's links are made once a configure, however many targets share the folder.
    get_property(made GLOBAL PROPERTY course_include_folder_${name})
    if(NOT made)
      if(NOT IS_DIRECTORY ${COURSE_SOURCE_ROOT}/${folder})
        message(FATAL_ERROR "course_include_folders(${target}): no folder ${folder} in ${COURSE_SOURCE_ROOT}")
      endif()
      file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${COURSE_SOURCE_ROOT}/${folder}
           ${COURSE_SOURCE_ROOT}/${folder}/*.hpp ${COURSE_SOURCE_ROOT}/${folder}/*.h)
      # Made afresh, so that the link of a header that is gone goes too.
      file(REMOVE_RECURSE ${include_root})
      file(MAKE_DIRECTORY ${include_root}/${folder})
      foreach(header ${headers})
        file(CREATE_LINK ${COURSE_SOURCE_ROOT}/${folder}/${header} ${include_root}/${folder}/${header} SYMBOLIC)
      endforeach()
      set_property(GLOBAL PROPERTY course_include_folder_${name} TRUE)
    endif()
    target_include_directories(${target} ${scope} ${include_root})
  endforeach()
endfunction()
