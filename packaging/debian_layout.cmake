# Run by CPack on its staging tree before it builds the package, to lay it out as Debian
# wants it: the executable in usr/games rather than usr/bin (the data is still found at
# usr/share/veravoz), stripped as dh_strip strips (no .comment or .note section), and the
# package's lintian overrides.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/veravoz")
if(NOT staged)
  message(FATAL_ERROR "no bin/veravoz under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(exe ${staged})
  get_filename_component(bin "${exe}" DIRECTORY)
  get_filename_component(prefix "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${prefix}/games")
  set(games_exe "${prefix}/games/veravoz")
  file(RENAME "${exe}" "${games_exe}")
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
  execute_process(COMMAND "${CPACK_VERAVOZ_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${games_exe}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_VERAVOZ_STRIP} failed on ${games_exe}")
  endif()
  file(MAKE_DIRECTORY "${prefix}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_VERAVOZ_LINTIAN_OVERRIDES}" "${prefix}/share/lintian/overrides/veravoz")
endforeach()
