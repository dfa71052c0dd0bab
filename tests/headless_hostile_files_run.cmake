# A headless run over a data folder whose files were damaged or made hostile: a settings file and a
# remote-configuration answer nested a hundred thousand levels deep, a garbled advertising
# identifier and a garbled notification schedule. The game must run to its end as usual, say what it
# refused, use its defaults, and keep the damaged files aside rather than lose them.
file(REMOVE_RECURSE "${RUN_DIR}")
file(MAKE_DIRECTORY "${RUN_DIR}/data")
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
file(WRITE "${RUN_DIR}/data/desktop-plugins.json" "{\"privacyPopup\": {\"acceptAfterSeconds\": ${open}${close}}}")
file(WRITE "${RUN_DIR}/remote-values.json" "{\"CORE_CONFIG_DIFF\": ${open}${close}}")
file(WRITE "${RUN_DIR}/data/advertising-id" "not an identifier\n")
file(WRITE "${RUN_DIR}/data/notifications.json" "{\"channels\": [")
set(ENV{ROPE_DUEL_REMOTE_CONFIG_SOURCE} "${RUN_DIR}/remote-values.json")
execute_process(COMMAND "${ROPE_DUEL}" --headless --frames 600 --data-dir "${RUN_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "rope-duel exited with ${result}:\n${output}\n${errors}")
endif()
foreach(expected
        "desktop-plugins.json is not a JSON object \\(nested deeper than 512 levels\\); using defaults"
        "Desktop remote config: fetch failed: .*remote-values.json: the source is not a JSON object \\(nested deeper than 512 levels\\)"
        "Identifier file advertising-id does not hold a valid identifier; kept it as advertising-id.corrupt-"
        "the schedule file is damaged")
  if(NOT "${output}${errors}" MATCHES "${expected}")
    message(FATAL_ERROR "the run did not say '${expected}':\n${output}\n${errors}")
  endif()
endforeach()
file(GLOB kept "${RUN_DIR}/data/advertising-id.corrupt-*" "${RUN_DIR}/data/notifications.json.corrupt-*")
list(LENGTH kept count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the damaged files were not kept aside: ${kept}")
endif()
