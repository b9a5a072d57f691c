# Helpers shared by every layer's CMakeLists.
include(GoogleTest)

# The layers, lowest first, and what each may include besides itself. scenes, front and driver
# stand side by side; the driver's core ("driver_core": everything but game_commands*.cpp)
# builds without the game, so it sees even less than the rule allows.
set(VERAVOZ_LAYERS engine platform game scenes front driver sim app)
set(VERAVOZ_LAYER_USES_engine "")
set(VERAVOZ_LAYER_USES_platform engine)
set(VERAVOZ_LAYER_USES_game engine platform)
set(VERAVOZ_LAYER_USES_scenes engine platform game)
set(VERAVOZ_LAYER_USES_front engine platform game)
set(VERAVOZ_LAYER_USES_driver engine platform game)
set(VERAVOZ_LAYER_USES_driver_core engine platform)
set(VERAVOZ_LAYER_USES_sim engine platform game scenes front driver)
set(VERAVOZ_LAYER_USES_app engine platform game scenes front driver sim)

# A layer's target sees only the folders it may use: instead of the source root, its include
# path is build/layers/<layer>/, which holds one link per allowed folder (so includes keep
# their "engine/object.h" spelling) plus the generated folder. A wrong include then fails to
# compile. What a layer's headers include reaches every target that uses the layer: a layer
# finds those in its own folder of links, any other target (tests, tools, bench, fuzz) in the
# source root as before.
function(veravoz_layer_sees target layer)
  set(dir "${CMAKE_BINARY_DIR}/layers/${layer}")
  file(MAKE_DIRECTORY "${dir}")
  set(own "${layer}")
  if(layer STREQUAL "driver_core")
    set(own driver)
  endif()
  set(wanted ${VERAVOZ_LAYER_USES_${layer}} ${own})
  foreach(folder ${VERAVOZ_LAYERS})
    set(link "${dir}/${folder}")
    list(FIND wanted "${folder}" at)
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" was)
      if(at EQUAL -1 OR NOT was STREQUAL "${CMAKE_SOURCE_DIR}/${folder}")
        file(REMOVE "${link}")  # the link only, never what it points to
      endif()
    endif()
    if(NOT at EQUAL -1 AND NOT IS_SYMLINK "${link}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${CMAKE_BINARY_DIR}/generated"
      "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VERAVOZ_LAYER>>>:${CMAKE_SOURCE_DIR}>")
  else()
    set_property(TARGET ${target} PROPERTY VERAVOZ_LAYER ${layer})
    target_include_directories(${target} PRIVATE "${dir}" PUBLIC "${CMAKE_BINARY_DIR}/generated"
      INTERFACE "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VERAVOZ_LAYER>>>:${CMAKE_SOURCE_DIR}>")
  endif()
endfunction()

# A layer is a static library of every .cpp under its folder (recursively), so adding a file or
# a folder never means editing a build file.
function(veravoz_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  get_filename_component(layer "${dir}" NAME)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PRIVATE veravoz_warnings PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  veravoz_layer_sees(${name} ${layer})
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
