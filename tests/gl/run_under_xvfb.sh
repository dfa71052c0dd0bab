#!/usr/bin/env bash
# Runs a drawing test program against a virtual display of its own. Without Xvfb the drawing tests
# cannot run here: say so once and report "skipped" to CTest (exit 77).
set -euo pipefail
program="$1"; shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is missing, so the drawing tests cannot run (scripts/setup installs it)"
  exit 77
fi
# The display driver keeps start-up allocations for the life of the process, and its libraries have
# no frame pointers, so the leak checker can neither name nor suppress them. Leaks of our own code are
# caught by every other test program.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ROPE_DUEL_GL_TESTS=1
# Software rendering gives the same pixels on every machine.
export LIBGL_ALWAYS_SOFTWARE=1

# The server picks a free display itself and writes its number to us: several drawing programs run
# at once under CTest, and choosing a number by looking for lock files lets two of them pick the
# same one.
work_dir="$(mktemp -d -t rope-duel-xvfb.XXXXXX)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work_dir" || true
}
trap cleanup EXIT
mkfifo "$work_dir/display"
# -noreset: the server would reset whenever the last window closes, and a test that opens the next one
# during the reset finds no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work_dir/display" 2>"$work_dir/server.log" &
server=$!
if ! read -r -t 30 number <"$work_dir/display"; then
  echo "the virtual display did not start:"; cat "$work_dir/server.log"
  exit 1
fi
export DISPLAY=":$number"
status=0
"$program" "$@" || status=$?
exit "$status"
