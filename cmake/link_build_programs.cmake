# link_build_programs(<extra folder>...)
#
# Puts a link named .platform-programs, to the build's programs folder
# (PLATFORM_PROGRAMS_OUTPUT), next to every executable the build makes and
# into each extra folder (the distribution folder, whose copies are started
# from the build too). A program finds the shell and the help viewer through
# that link, so no path of the build is compiled into anything; copies made
# by an installation or by the installer have no link beside them and never
# look into the build. The link is relative, so a moved build keeps working.
# Call it once, at the end of the top-level CMakeLists.txt.
function(link_build_programs)
  set(folders ${ARGN})
  set(directories ${CMAKE_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "EXECUTABLE")
        continue()
      endif()
      get_target_property(output ${target} RUNTIME_OUTPUT_DIRECTORY)
      if(NOT output)
        get_property(output DIRECTORY ${directory} PROPERTY BINARY_DIR)
      endif()
      list(APPEND folders ${output})
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  list(REMOVE_ITEM folders ${PLATFORM_PROGRAMS_OUTPUT})
  foreach(folder IN LISTS folders)
    file(MAKE_DIRECTORY ${folder})
    file(RELATIVE_PATH target ${folder} ${PLATFORM_PROGRAMS_OUTPUT})
    file(CREATE_LINK ${target} ${folder}/.platform-programs SYMBOLIC)
  endforeach()
endfunction()
