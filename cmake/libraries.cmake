# What the three builds of the tree (the native one, the web site's in site/
# and whirl.scr's in saver/win32/) share about libraries. Each library's
# folder holds a sources.cmake that sets its list of sources, with full
# paths, in a variable named after the library (zine_pc_sources for
# zine_pc); every build that compiles the library includes that file, so a
# new source file is named once.
get_filename_component(ZINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# zine_sources(VAR names...) sets VAR to the names, taken from the folder of
# the sources.cmake that calls it.
macro(zine_sources var)
  set(${var} ${ARGN})
  list(TRANSFORM ${var} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endmacro()

# zine_library_includes(TARGET FOLDER) makes FOLDER (a path from the top of
# the tree, such as platform/pc or game/kit) includable as "FOLDER/name.h" by
# TARGET and by whatever links TARGET, and by nothing else: each library gets
# an include root of its own that holds only a link to its folder, so an
# include across a library boundary that is not a link dependency fails to
# compile. No build puts the top of the tree itself on the include path.
function(zine_library_includes target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${ZINE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(kind STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
