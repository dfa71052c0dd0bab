# Writes the build stamp (run by the build: cmake -DTEMPLATE=... -DOUTPUT=... -P write_build_stamp.cmake).
string(TIMESTAMP ROPE_DUEL_BUILD_DATE "%m/%d/%Y %H:%M:%S" UTC)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
