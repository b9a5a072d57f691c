# Helpers shared by every layer's CMakeLists: a layer is a static library of every .cpp
# under its folder, so adding a file never means editing a build file.
include(GoogleTest)

function(veravoz_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated")
    target_link_libraries(${name} PRIVATE veravoz_warnings PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One GoogleTest executable per test folder: every .cpp in it.
function(veravoz_gtest name dir)
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE veravoz_warnings GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  target_compile_definitions(${name} PRIVATE
    VERAVOZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VERAVOZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# Every driver script in a folder becomes one test, run headless in a fresh data folder.
function(veravoz_script_tests prefix dir)
  file(GLOB scripts CONFIGURE_DEPENDS "${dir}/*.vz")
  foreach(s ${scripts})
    get_filename_component(stem "${s}" NAME_WE)
    add_test(NAME "${prefix}.${stem}"
             COMMAND "${CMAKE_SOURCE_DIR}/tools/run-script.sh" $<TARGET_FILE:veravoz> "${s}" ${ARGN})
    set_tests_properties("${prefix}.${stem}" PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
