# Whether the build type's compiler flags carry debug information (-g).
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type_upper)
if("${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type_upper}}" MATCHES "(^| )-g")
  set(BUILD_KEEPS_DEBUG_INFORMATION ON)
else()
  set(BUILD_KEEPS_DEBUG_INFORMATION OFF)
endif()

# add_stripped_copy(<target> <destination> <outputs variable>)
#
# Puts the target's executable at <destination> without its debug
# information and symbols, and keeps that information beside it in
# <destination folder>/.debug/<name>.debug, where gdb finds it through the
# debug link the copy carries. The two files are returned in the variable,
# for a custom target to depend on; they are made again only when the
# target's executable changes.
#
# A build type that compiles without debug information (Release,
# MinSizeRel) makes only the stripped copy: no empty debug file, no link.
function(add_stripped_copy target destination outputs_variable)
  get_filename_component(folder ${destination} DIRECTORY)
  get_filename_component(name ${destination} NAME)
  if(NOT BUILD_KEEPS_DEBUG_INFORMATION)
    add_custom_command(
      OUTPUT ${destination}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --remove-section=.comment --remove-section=.note
              $<TARGET_FILE:${target}> ${destination}
      DEPENDS ${target}
      COMMENT "Stripping ${name}"
      VERBATIM)
    set(${outputs_variable} ${destination} PARENT_SCOPE)
    return()
  endif()
  set(debug ${folder}/.debug/${name}.debug)
  add_custom_command(
    OUTPUT ${destination} ${debug}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/.debug
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
    COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --remove-section=.comment --remove-section=.note
            --add-gnu-debuglink=${debug} $<TARGET_FILE:${target}> ${destination}
    DEPENDS ${target}
    COMMENT "Stripping ${name} (debug information in ${folder}/.debug)"
    VERBATIM)
  set(${outputs_variable} ${destination} ${debug} PARENT_SCOPE)
endfunction()
