# One library per top-level folder: every .cpp below the folder belongs to it.
function(rope_duel_library name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

# One test program per tested folder, its cases discovered by CTest.
function(rope_duel_tests name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(${name} ${_sources} "${PROJECT_SOURCE_DIR}/tests/support/own_data_folder.cpp")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests read their fixtures from the source tree.
  target_compile_definitions(${name} PRIVATE ROPE_DUEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
