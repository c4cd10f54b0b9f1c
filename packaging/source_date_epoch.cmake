# The time every file of the Debian package is stamped with
# (SOURCE_DATE_EPOCH, seconds since 1970, which CPack's DEB generator uses
# for the file times and the archive headers): the variable when it is
# set; else the time of the last commit when the sources are a git
# checkout of their own; else a fixed time. The same sources thus give the
# same package bytes, whenever and wherever they are packed.
#
#   cmake -DSOURCES=<source folder> -P source_date_epoch.cmake
#       prints the time (the Makefile's `package` target exports it);
#   CPACK_PROJECT_CONFIG_FILE (with CPACK_QUILLET_SOURCES set)
#       sets the variable for CPack when it is not set, so that `cpack`
#       and the build's `package` target pack the same bytes as well.

# 2024-01-01 00:00 UTC: any fixed time would do; it only has to be the same
# on every machine.
set(fallback_epoch 1704067200)

if(CMAKE_SCRIPT_MODE_FILE)
  set(sources "${SOURCES}")
else()
  set(sources "${CPACK_QUILLET_SOURCES}")
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds since 1970")
  endif()
else()
  set(epoch ${fallback_epoch})
  # Only a checkout whose top is the sources themselves: sources unpacked
  # inside some other repository must not take that repository's time.
  find_program(git_program git)
  if(git_program AND IS_DIRECTORY "${sources}")
    execute_process(COMMAND ${git_program} -C "${sources}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE top_status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${git_program} -C "${sources}" log -1 --format=%ct
                    OUTPUT_VARIABLE committed RESULT_VARIABLE log_status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(top_status EQUAL 0 AND log_status EQUAL 0 AND committed MATCHES "^[0-9]+$")
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${sources}" real_sources)
      if(top STREQUAL real_sources)
        set(epoch ${committed})
      endif()
    endif()
  endif()
endif()

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${epoch}")
else()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
