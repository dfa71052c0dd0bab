#!/usr/bin/env bash
# Runs a drawing test program against a virtual display. Without xvfb-run the drawing tests cannot
# run here: say so once and report "skipped" to CTest (exit 77).
set -euo pipefail
program="$1"; shift
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is missing, so the drawing tests cannot run (scripts/setup installs it)"
  exit 77
fi
# The display driver keeps start-up allocations for the life of the process, and its libraries have
# no frame pointers, so the leak checker can neither name nor suppress them. Leaks of our own code are
# caught by every other test program.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ROPE_DUEL_GL_TESTS=1
# Software rendering gives the same pixels on every machine.
export LIBGL_ALWAYS_SOFTWARE=1
# The display's authority file lives in a folder of our own: xvfb-run fails a passing run (exit 5)
# when it cannot remove the folder it would make for it.
auth_dir="$(mktemp -d -t rope-duel-xvfb.XXXXXX)"
trap 'rm -rf "$auth_dir" || true' EXIT
status=0
xvfb-run -a -f "$auth_dir/Xauthority" -s "-screen 0 1280x1024x24 -nolisten tcp" "$program" "$@" || status=$?
exit "$status"
