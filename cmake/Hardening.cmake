# Debian's hardening flags (dpkg-buildflags with hardening=+all: fortify, stack protector, format
# checks, relro and bindnow) for the plain build, the one `make package` ships and the tests
# run; the sanitizer build keeps its own instrumentation, which fortify would only get in the
# way of. -g and -O come with the build type; source paths stay as they are for the debugger.
option(VERAVOZ_HARDEN "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(VERAVOZ_HARDEN AND NOT VERAVOZ_SANITIZE AND NOT EMSCRIPTEN)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(VERAVOZ_HARDENING_FLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              "${DPKG_BUILDFLAGS}" --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      list(APPEND VERAVOZ_HARDENING_FLAGS ${flags})
    endforeach()
    message(STATUS "Debian hardening flags: ${VERAVOZ_HARDENING_FLAGS}")
  else()
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  endif()
endif()
