# Installs the game into a fresh prefix, moves the prefix away (so that neither the prefix compiled
# in nor the source tree is where it finds its resources) and runs it headless from there.
file(REMOVE_RECURSE "${RUN_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${RUN_DIR}/prefix"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}\n${errors}")
endif()
foreach(installed bin/rope-duel share/rope-duel/Core/config.json)
  if(NOT EXISTS "${RUN_DIR}/prefix/${installed}")
    message(FATAL_ERROR "the install has no ${installed}:\n${output}")
  endif()
endforeach()
file(RENAME "${RUN_DIR}/prefix" "${RUN_DIR}/moved")

set(ENV{ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS} 0)
unset(ENV{ROPE_DUEL_RESOURCES_DIR})
unset(ENV{ROPE_DUEL_DATA_DIR})
execute_process(COMMAND "${RUN_DIR}/moved/bin/rope-duel" --headless --no-pacing --frames 120 --data-dir "${RUN_DIR}/data"
                WORKING_DIRECTORY "${RUN_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${result}:\n${output}\n${errors}")
endif()
string(FIND "${output}" "Resources: ${RUN_DIR}/moved/share/rope-duel" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not take the resources beside it:\n${output}")
endif()
if(NOT output MATCHES "Scene loaded: Gameplay")
  message(FATAL_ERROR "the installed game never reached the gameplay scene:\n${output}\n${errors}")
endif()
# The install is large in a sanitizer build; the test leaves only its log behind.
file(REMOVE_RECURSE "${RUN_DIR}/moved")
