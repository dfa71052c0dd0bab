# Stamps the framework with the build's version, number and date (the build information reads them).
# The date follows SOURCE_DATE_EPOCH when it is set, so a rebuild of the same sources can match.
set(ROPE_DUEL_BUILD_NUMBER "0" CACHE STRING "Build number stamped into the build information")
set(ROPE_DUEL_APPLICATION_ID "com.velmora.ropeduel" CACHE STRING "Application identifier the store knows the game by")
if(NOT ROPE_DUEL_BUILD_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "ROPE_DUEL_BUILD_NUMBER must be a non-negative integer, not '${ROPE_DUEL_BUILD_NUMBER}'")
endif()
if(NOT ROPE_DUEL_APPLICATION_ID MATCHES "^[A-Za-z0-9_.]+$")
  message(FATAL_ERROR "ROPE_DUEL_APPLICATION_ID must be a dotted identifier, not '${ROPE_DUEL_APPLICATION_ID}'")
endif()
string(TIMESTAMP ROPE_DUEL_BUILD_DATE "%m/%d/%Y %H:%M:%S" UTC)
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_stamp.h.in"
               "${PROJECT_BINARY_DIR}/generated/framework/core/build_info/build_stamp.h" @ONLY)
target_include_directories(framework PUBLIC "${PROJECT_BINARY_DIR}/generated")
