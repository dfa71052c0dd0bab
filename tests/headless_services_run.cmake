# A headless run with every service of the framework started for real: the popup accepts at once,
# remote configuration comes from the file the settings name, and the analytics and crash-reporting
# plug-ins write their JSON lines into the data folder. The plug-ins answer from threads of their
# own, so the run is long enough for their answers to reach the frame loop with a wide margin: the
# gameplay scene paces frames at 60 a second, so 600 frames are about ten seconds.
file(REMOVE_RECURSE "${RUN_DIR}")
file(MAKE_DIRECTORY "${RUN_DIR}")
set(remote "${RUN_DIR}/remote-values.json")
file(WRITE "${remote}" "{\"CORE_CONFIG_DIFF\": \"\", \"vosk_active\": \"true\"}")
set(ENV{ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS} 0)
set(ENV{ROPE_DUEL_REMOTE_CONFIG_SOURCE} "${remote}")
execute_process(COMMAND "${ROPE_DUEL}" --headless --frames 600 --data-dir "${RUN_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rope-duel exited with ${result}:\n${output}\n${errors}")
endif()
if(errors MATCHES "Downloading Firebase Remote Config failed" OR output MATCHES "Desktop remote config: fetch failed")
  message(FATAL_ERROR "the remote configuration was not fetched:\n${output}\n${errors}")
endif()
foreach(pair "analytics.jsonl|\"call\":\"setConsent\"" "crash-reports.jsonl|\"call\":\"setCrashlyticsCollectionEnabled\"")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 expected)
  set(path "${RUN_DIR}/data/${name}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${name} was not written:\n${output}\n${errors}")
  endif()
  file(READ "${path}" lines)
  string(FIND "${lines}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} lacks ${expected}:\n${lines}")
  endif()
endforeach()
