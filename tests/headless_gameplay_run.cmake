# A short headless run must leave the loading scene for "Gameplay" and run the gameplay scene's frames:
# the loader asks for the scene ("Load level") and the gameplay scene's first frame schedules the
# daily notification into the data folder.
file(REMOVE_RECURSE "${RUN_DIR}")
file(MAKE_DIRECTORY "${RUN_DIR}")
set(ENV{ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS} 0)
execute_process(COMMAND "${ROPE_DUEL}" --headless --frames 120 --data-dir "${RUN_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rope-duel exited with ${result}:\n${output}\n${errors}")
endif()
if(NOT output MATCHES "Load level")
  message(FATAL_ERROR "the loading scene never asked for the gameplay scene:\n${output}\n${errors}")
endif()
set(schedule "${RUN_DIR}/data/notifications.json")
if(NOT EXISTS "${schedule}")
  message(FATAL_ERROR "the gameplay scene never ran its first frame (no ${schedule}):\n${output}\n${errors}")
endif()
file(READ "${schedule}" text)
if(NOT text MATCHES "rope-duel")
  message(FATAL_ERROR "the gameplay scene's notification is missing:\n${text}")
endif()
