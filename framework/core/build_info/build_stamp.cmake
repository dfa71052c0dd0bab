# Stamps the framework with the build's version, number and date (the build information reads them).
# The stamp is written when the build runs, and again only when a source of the program changes, so a
# build with nothing changed has nothing to do; configuring again does not touch it. The date
# follows SOURCE_DATE_EPOCH when it is set, so a rebuild of the same sources can match.
set(ROPE_DUEL_BUILD_NUMBER "0" CACHE STRING "Build number stamped into the build information")
set(ROPE_DUEL_APPLICATION_ID "com.velmora.ropeduel" CACHE STRING "Application identifier the store knows the game by")
if(NOT ROPE_DUEL_BUILD_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "ROPE_DUEL_BUILD_NUMBER must be a non-negative integer, not '${ROPE_DUEL_BUILD_NUMBER}'")
endif()
if(NOT ROPE_DUEL_APPLICATION_ID MATCHES "^[A-Za-z0-9_.]+$")
  message(FATAL_ERROR "ROPE_DUEL_APPLICATION_ID must be a dotted identifier, not '${ROPE_DUEL_APPLICATION_ID}'")
endif()

set(_stamp "${PROJECT_BINARY_DIR}/generated/framework/core/build_info/build_stamp.h")
set(_stamped_globs)
foreach(_folder engine platform framework game sdk app)
  list(APPEND _stamped_globs "${PROJECT_SOURCE_DIR}/${_folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${_folder}/*.h")
endforeach()
file(GLOB_RECURSE _stamped_sources CONFIGURE_DEPENDS ${_stamped_globs})
add_custom_command(
  OUTPUT "${_stamp}"
  COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/build_stamp.h.in" "-DOUTPUT=${_stamp}"
          "-DPROJECT_NAME=${PROJECT_NAME}" "-DPROJECT_VERSION=${PROJECT_VERSION}"
          "-DROPE_DUEL_BUILD_NUMBER=${ROPE_DUEL_BUILD_NUMBER}" "-DROPE_DUEL_APPLICATION_ID=${ROPE_DUEL_APPLICATION_ID}"
          -P "${CMAKE_CURRENT_LIST_DIR}/write_build_stamp.cmake"
  DEPENDS ${_stamped_sources} "${CMAKE_CURRENT_LIST_DIR}/build_stamp.h.in" "${CMAKE_CURRENT_LIST_DIR}/write_build_stamp.cmake"
  COMMENT "Stamping the build"
  VERBATIM)
target_sources(framework PRIVATE "${_stamp}")
target_include_directories(framework PUBLIC "${PROJECT_BINARY_DIR}/generated")
