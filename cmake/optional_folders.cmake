# add_optional_folders(<folder>...)
#
# Adds each named folder below the current one that has a CMakeLists.txt,
# in the order given, and skips one that has none: a part's tests/, e2e/
# and bench/ folders join the build where they exist.
function(add_optional_folders)
  foreach(optional_folder IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${optional_folder}/CMakeLists.txt)
      add_subdirectory(${optional_folder})
    endif()
  endforeach()
endfunction()
