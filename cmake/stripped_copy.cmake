# add_stripped_copy(<target> <destination> <outputs variable>)
#
# Puts the target's executable at <destination> without its debug
# information and symbols, and keeps that information beside it in
# <destination folder>/.debug/<name>.debug, where gdb finds it through the
# debug link the copy carries. The two files are returned in the variable,
# for a custom target to depend on; they are made again only when the
# target's executable changes.
function(add_stripped_copy target destination outputs_variable)
  get_filename_component(folder ${destination} DIRECTORY)
  get_filename_component(name ${destination} NAME)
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
